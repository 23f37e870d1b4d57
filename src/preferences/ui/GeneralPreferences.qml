import QtQuick 2.15
import "../../components/ui"

// Start and window behaviour, language, theme, layout, contact columns and scale.
Item {
    id: page
    objectName: "generalPreferences"

    readonly property int gap: Math.round(8 * window.appScale)

    function saved() {
        preferencesPage.showSavedTip();
    }

    component Option: CheckBox {
        property string key: ""
        objectName: key
        checked: global[key]
        onClicked: {
            global[key] = checked;
            page.saved();
        }
    }

    Column {
        id: leftColumn
        width: Math.floor((parent.width - Math.round(32 * window.appScale)) / 2)
        spacing: page.gap

        HeaderText1 {
            text: qsTr("Application")
        }
        RadioButton {
            objectName: "startWindowed"
            text: qsTr("Start windowed")
            checked: global.startWindowed
            onClicked: {
                global.startWindowed = true;
                global.startFullscreen = false;
                global.startMinimized = false;
                page.saved();
            }
        }
        RadioButton {
            objectName: "startFullscreen"
            text: qsTr("Start fullscreen")
            checked: global.startFullscreen
            onClicked: {
                global.startWindowed = false;
                global.startFullscreen = true;
                global.startMinimized = false;
                page.saved();
            }
        }
        RadioButton {
            objectName: "startMinimized"
            text: qsTr("Start minimized")
            checked: global.startMinimized
            onClicked: {
                global.startWindowed = false;
                global.startFullscreen = false;
                global.startMinimized = true;
                page.saved();
            }
        }
        Option { key: "minimizeToTray"; text: qsTr("Minimize to tray") }
        Option { key: "minimizeOnClose"; text: qsTr("Minimize on close") }
        Option { key: "launchOnStartup"; text: qsTr("Execute on system start") }
        Option { key: "alwaysOnTop"; text: qsTr("Always on top") }
        Option { key: "raiseOnVoicemail"; text: qsTr("Raise on voicemail") }
        Option { key: "raiseOnContactIsAvailable"; text: qsTr("Raise on contact is available") }
        Option { key: "raiseOnChatMessage"; text: qsTr("Raise on chat message") }
        Option { key: "raiseOnIncomingCall"; text: qsTr("Raise on incoming call") }
        Option { key: "showPopupOnIncomingCall"; text: qsTr("Show popup on incoming call") }
        Option { key: "nextScheduleOnUser"; text: qsTr("Always show schedule information on a user") }
        Option { key: "minimizeOnCallEnd"; text: qsTr("Minimize on end call") }
    }

    Column {
        id: rightColumn
        anchors.left: leftColumn.right
        anchors.leftMargin: Math.round(32 * window.appScale)
        anchors.right: parent.right
        spacing: page.gap

        HeaderText1 {
            text: qsTr("General")
        }
        HeaderText2 {
            text: qsTr("LANGUAGE")
        }
        StandardDropdown {
            id: languageDropdown
            objectName: "languageDropdown"
            width: parent.width
            z: 30
            model: global.languages
            currentIndex: global.currentLanguage
            onClicked: {
                global.currentLanguage = index;
                preferencesPage.askForRestart();
            }
        }
        HeaderText2 {
            text: qsTr("THEME")
        }
        StandardDropdown {
            objectName: "themeDropdown"
            width: parent.width
            z: 20
            model: global.themes
            currentIndex: global.currentThemeIndex
            onClicked: global.currentThemeIndex = index
        }
        HeaderText2 {
            text: qsTr("LAYOUT DIRECTION")
        }
        StandardDropdown {
            objectName: "layoutDirectionDropdown"
            width: parent.width
            z: 10
            model: [{ name: qsTr("Auto") }, { name: qsTr("Left") }, { name: qsTr("Right") }]
            currentIndex: global.layoutDirectionIndex
            onClicked: {
                global.layoutDirectionIndex = index;
                page.saved();
            }
        }

        HeaderText1 {
            text: qsTr("Contact list")
        }
        Row {
            spacing: page.gap
            HeaderText2 {
                width: Math.round(120 * window.appScale)
                text: qsTr("Columns")
            }
            StandardSpinBox {
                objectName: "columnsSpinBox"
                minimumValue: 1
                maximumValue: 5
                stepSize: 1
                decimals: 0
                value: global.contactsListColumnsCount
                enabled: global.contactsListExpanded
                onValueChanged: {
                    if (Math.round(value) !== global.contactsListColumnsCount)
                        global.contactsListColumnsCount = Math.round(value);
                }
            }
        }

        HeaderText1 {
            text: qsTr("UI scale")
        }
        Row {
            spacing: page.gap
            HeaderText2 {
                width: Math.round(120 * window.appScale)
                text: qsTr("SCALE RATIO")
            }
            StandardSpinBox {
                objectName: "scaleSpinBox"
                value: global.appScale
                enabled: !autoScaleBox.checked
                onValueChanged: {
                    if (Math.abs(value - global.appScale) > 0.001 || Math.abs(value - global.appFontScale) > 0.001) {
                        global.appScale = value;
                        global.appFontScale = value;
                    }
                }
            }
        }
        CheckBox {
            id: autoScaleBox
            objectName: "useDefaultAppScale"
            text: qsTr("Select automatically")
            checked: global.useDefaultAppScale
            onClicked: {
                global.useDefaultAppScale = checked;
                page.saved();
            }
        }
    }
}
