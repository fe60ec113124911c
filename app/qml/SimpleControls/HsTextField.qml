import QtQuick
import QtQuick.Controls

TextField {
    selectByMouse: true
}
