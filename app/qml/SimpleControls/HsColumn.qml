import QtQuick
import "../Singletons"

Column {
    spacing: HsStyle.spacing
}
