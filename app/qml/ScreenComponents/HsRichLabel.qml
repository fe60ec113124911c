import QtQuick
import "../SimpleControls"

// A label with markup (bold, line breaks). Screen readers get the words without the markup.
HsLabel {
    textFormat: Text.StyledText
    Accessible.name: text.replace(/<br\s*\/?>/gi, " ").replace(/<[^>]*>/g, "").replace(/\s+/g, " ").trim()
}
