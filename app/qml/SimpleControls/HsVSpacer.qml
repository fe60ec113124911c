import QtQuick

// Vertical blank; the user sets the height.
Item {
    width: 1
}
