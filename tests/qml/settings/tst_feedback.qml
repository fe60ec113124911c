// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import "qrc:/qml/Settings/Pages"

Item {
    id: scene
    width: 800
    height: 600

    HsToast {
        id: toast
        x: 20
        y: 20
    }

    HsSnackbar {
        id: autoSnackbar
        x: 20
        y: 100
    }

    HsSnackbar {
        id: stickySnackbar
        x: 20
        y: 300
    }

    HsErrorPopup {
        id: popup
        x: 300
        y: 200
    }

    SignalSpy { id: confirmSpy; target: stickySnackbar; signalName: "confirmButtonClicked" }
    SignalSpy { id: dismissSpy; target: stickySnackbar; signalName: "dismissButtonClicked" }
    SignalSpy { id: forgetSpy; target: popup; signalName: "forget" }
    SignalSpy { id: continueSpy; target: popup; signalName: "continueEditing" }

    TestCase {
        name: "Feedback"
        when: windowShown

        // The seconds that toasts and snackbars wait pass on the animation clock.
        function cleanup() {
            autoSnackbar.hide()
            stickySnackbar.hide()
            animationClock.skip(1000)
            tryCompare(stickySnackbar, "visible", false)
            tryCompare(autoSnackbar, "visible", false)
            confirmSpy.clear()
            dismissSpy.clear()
            popup.close()
            forgetSpy.clear()
            continueSpy.clear()
        }

        function test_toast_restarts_while_shown() {
            compare(toast.text, "Saved")
            compare(toast.visible, false)
            toast.show()
            animationClock.skip(250)
            tryCompare(toast, "opacity", 1)
            animationClock.skip(1500)
            // Without the restart it would start fading 500 ms from now.
            toast.show()
            animationClock.skip(1800)
            compare(toast.opacity, 1)
            // Held for 2 s after its 250 ms fade-in, then a second's fade-out.
            animationClock.skip(1500)
            tryCompare(toast, "opacity", 0)
            compare(toast.visible, false)
        }

        function test_snackbar_height_follows_the_message() {
            // The action row is laid out on the next frame.
            const message = findChild(stickySnackbar, "message")
            const actions = findChild(stickySnackbar, "actions")
            stickySnackbar.show("Short", "", "Undo", false)
            tryVerify(() => actions.width > 0)
            verify(!stickySnackbar.actionsBelow)
            compare(stickySnackbar.height, message.height + 30)

            stickySnackbar.show("A message long enough to wrap onto a second line of the snackbar for sure",
                                "Manually", "Automatically", false)
            tryVerify(() => stickySnackbar.actionsBelow)
            verify(message.lineCount > 1)
            compare(stickySnackbar.height, message.height + 30 + actions.height + 15)

            // One line that would run into the actions also puts them below.
            stickySnackbar.show("Short", "", "Undo", false)
            tryVerify(() => !stickySnackbar.actionsBelow)
            stickySnackbar.show("A message that takes most of a line", "Manually", "Automatically", false)
            tryVerify(() => stickySnackbar.actionsBelow)
            compare(message.lineCount, 1)
        }

        function test_only_the_first_click_counts() {
            stickySnackbar.show("Site x removed", "Keep", "Undo", false)
            animationClock.skip(250)
            tryCompare(stickySnackbar, "opacity", 1)
            const confirm = findChild(stickySnackbar, "confirmAction")
            const dismiss = findChild(stickySnackbar, "dismissAction")
            compare(confirm.text, "Undo")
            mouseClick(confirm)
            mouseClick(confirm)
            mouseClick(dismiss)
            compare(confirmSpy.count, 1)
            compare(dismissSpy.count, 0)
            compare(stickySnackbar.state, "hidden")
            animationClock.skip(1000)
            tryCompare(stickySnackbar, "visible", false)
            compare(stickySnackbar.isAnyButtonClicked, false)
            // A new show takes one click again.
            stickySnackbar.show("Site y removed", "", "Undo", false)
            verify(!findChild(stickySnackbar, "dismissAction").visible)
            mouseClick(confirm)
            compare(confirmSpy.count, 2)
        }

        function test_auto_hide_and_hover_revival() {
            const shownAt = animationClock.now()
            autoSnackbar.show("Site news.example.org removed", "", "Undo", true)
            stickySnackbar.show("We found the error", "Manually", "Automatically", false)
            // A 250 ms fade-in, then five seconds shown: still there 5.2 s after the show.
            animationClock.skip(5200 - (animationClock.now() - shownAt))
            verify(animationClock.now() - shownAt >= 5200)
            compare(autoSnackbar.state, "visible")
            compare(autoSnackbar.opacity, 1)
            animationClock.skip(200)
            tryCompare(autoSnackbar, "state", "hidden")
            // Fading out: the mouse over it brings it back for another five seconds.
            animationClock.skip(300)
            verify(autoSnackbar.visible)
            verify(autoSnackbar.opacity < 1)
            mouseMove(autoSnackbar, 50, 10)
            mouseMove(autoSnackbar, 60, 12)
            compare(autoSnackbar.state, "visible")
            animationClock.skip(250)
            tryCompare(autoSnackbar, "opacity", 1)
            mouseMove(scene, 790, 590)
            animationClock.skip(3000)
            compare(autoSnackbar.state, "visible")
            animationClock.skip(3500)
            tryCompare(autoSnackbar, "visible", false)
            // Without auto-hide it stays.
            compare(stickySnackbar.state, "visible")
            compare(stickySnackbar.opacity, 1)
            // Once hidden by hide(), hovering brings nothing back.
            autoSnackbar.show("Site x removed", "", "Undo", true)
            autoSnackbar.hide()
            mouseMove(autoSnackbar, 50, 10)
            compare(autoSnackbar.state, "hidden")
        }

        function test_question_answers() {
            popup.show("Close site list settings?", "All incorrect data will be removed")
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            compare(popup.height, findChild(popup.contentItem, "description").height + 130)
            // An outside press does not close it.
            mouseClick(scene, 5, 5)
            animationClock.skip(300)
            verify(popup.opened)
            compare(continueSpy.count, 0)

            mouseClick(findChild(popup.contentItem, "cancelButton"))
            compare(continueSpy.count, 1)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)

            // Escape means Cancel, once.
            popup.show("Close site list settings?", "All incorrect data will be removed")
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            keyClick(Qt.Key_Escape)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
            compare(continueSpy.count, 2)
            compare(forgetSpy.count, 0)
            continueSpy.clear()

            popup.show("Close schedule settings?", "All overlapping intervals will be autocorrected")
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            mouseClick(findChild(popup.contentItem, "closeButton"))
            compare(continueSpy.count, 1)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)

            popup.show("Close schedule settings?", "All overlapping intervals will be autocorrected")
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            mouseClick(findChild(popup.contentItem, "yesButton"))
            compare(forgetSpy.count, 1)
            compare(continueSpy.count, 1)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
        }

        // A question without a title is its description alone, without the title's room.
        function test_question_without_a_title() {
            popup.show("", "Blocking will start now and last until 16:00. Switch to Schedule?")
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            const description = findChild(popup.contentItem, "description")
            compare(description.y, 0)
            verify(popup.height < description.height + 130)
            popup.answer(false)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
        }
    }
}
