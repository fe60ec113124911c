import QtQuick

// Horizontal blank; the user sets the width.
Item {
    height: 1
}
