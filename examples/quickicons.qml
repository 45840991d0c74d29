// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Theme icons in Qt Quick with no C++ of the library: the import brings the Icon item and the
// image provider "icon". Each Icon follows the theme, the palette and the device-pixel ratio.
import QtQuick 2.15
import ZefIconThemes 1.0

Rectangle {
    id: window

    readonly property var names: ["document-open", "document-save", "edit-copy", "edit-paste",
        "edit-undo", "folder", "help-about"]
    // Whether every name resolves in the current theme.
    property bool allValid: true

    width: column.width + 24
    height: column.height + 24
    color: palette.window

    SystemPalette {
        id: palette
    }

    Column {
        id: column
        x: 12
        y: 12
        spacing: 10

        // One row per state, at the Toolbar group's size.
        Repeater {
            model: [
                { label: "Normal", state: Icon.Normal },
                { label: "Active", state: Icon.Active },
                { label: "Disabled", state: Icon.Disabled },
                { label: "Selected", state: Icon.Selected },
            ]
            // Selected icons take the highlighted text colour: they sit on the highlight.
            Rectangle {
                required property var modelData
                width: row.width
                height: row.height
                color: modelData.state === Icon.Selected ? palette.highlight : "transparent"
                Row {
                    id: row
                    spacing: 6
                    Text {
                        width: 110
                        text: modelData.label
                        color: modelData.state === Icon.Selected ? palette.highlightedText
                                                                 : palette.windowText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Repeater {
                        model: window.names
                        Icon {
                            required property string modelData
                            name: modelData
                            group: Icon.Toolbar
                            iconState: row.parent.modelData.state
                            Component.onCompleted: window.allValid = window.allValid && valid
                        }
                    }
                }
            }
        }

        // Symbolic and stylable icons take the colour; others stay as they are.
        Row {
            spacing: 6
            Text {
                width: 110
                text: "color"
                color: palette.windowText
                anchors.verticalCenter: parent.verticalCenter
            }
            Repeater {
                model: window.names
                Icon {
                    required property string modelData
                    name: modelData
                    group: Icon.Toolbar
                    color: "#c0392b"
                }
            }
        }

        // Larger, from the Dialog group, and an Image through the provider.
        Row {
            spacing: 6
            Text {
                width: 110
                text: "Dialog, Image"
                color: palette.windowText
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                name: "folder"
                group: Icon.Dialog
            }
            Image {
                source: "image://icon/folder"
                sourceSize: Qt.size(48, 48)
            }
        }
    }
}
