import QtQuick

Row {
}
