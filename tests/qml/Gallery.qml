import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import QtQuick.Controls 2.15 as C2
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "qrc:/components/ui"
import "qrc:/components/ui/icons.js" as Icons

// Every shared widget once, for the screenshots (scripts/screenshots). The
// window stands in for the main window: it declares the names the widgets
// reach, and themeIndex picks the theme.
Window {
    id: window

    property int themeIndex: 0
    property real appScale: 1
    property real appFontScale: 1
    property QtObject currentStyle: themeIndex === 1 ? styleObject.dayStyle
                                                     : themeIndex === 2 ? styleObject.pinkStyle : styleObject.nightStyle
    property var currentItem
    property bool connected: true
    readonly property var iconNames: Object.keys(Icons.codes)

    width: 1480
    height: 1320
    color: currentStyle.general.backgroundColor2
    title: "Widget gallery"

    FontLoader { id: fontRegular; source: "qrc:///fonts/ui/Roboto-Regular.ttf" }
    FontLoader { id: fontSemilight; source: "qrc:///fonts/ui/Roboto-Light.ttf" }
    FontLoader { id: fontSemibold; source: "qrc:///fonts/ui/Roboto-Medium.ttf" }
    FontLoader { id: fontBold; source: "qrc:///fonts/ui/Roboto-Bold.ttf" }

    MidnightTimer { id: midnightTimer }

    ListModel {
        id: names
        ListElement { name: "Dark"; yod_index: 0 }
        ListElement { name: "Light"; yod_index: 1 }
        ListElement { name: "Pink"; yod_index: 2 }
    }
    ListModel {
        id: devices
        ListElement { name: "Default speakers"; yod_index: 0 }
        ListElement { name: "USB headset"; yod_index: 1 }
        ListElement { name: "Monitor audio"; yod_index: 2 }
        ListElement { name: "Bluetooth"; yod_index: 3 }
        ListElement { name: "Null output"; yod_index: 4 }
        ListElement { name: "HDMI"; yod_index: 5 }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        font.family: fontRegular.name
        font.pixelSize: 11
        color: window.currentStyle.general.textColor2
    }

    component Cell: Column {
        property alias caption: label.text
        spacing: 4
        width: 220
        Caption { id: label; width: parent.width; elide: Text.ElideRight }
    }

    TipReceiver {
        id: tipReceiver
        width: parent.width
        z: 10
        // kept up for the screenshots
        Timer {
            interval: 1000
            running: true
            repeat: true
            triggeredOnStart: true
            onTriggered: tipReceiver.show("TipReceiver: a tip in the tip bar")
        }
    }

    Flow {
        id: widgets
        x: 16
        y: 40
        width: parent.width - 32
        spacing: 18

        Cell {
            caption: "StandardButton (1, 2, 3)"
            StandardButton { width: 180; text: "Save"; icon: "okIcon3" }
            StandardButton { width: 180; text: "Call"; icon: "phoneIcon1"; theme: window.currentStyle.buttonStyle2 }
            StandardButton { width: 180; text: "Confirm"; icon: "okIcon1"; theme: window.currentStyle.buttonStyle3 }
        }
        Cell {
            caption: "AnimatedButton, CleanButton"
            AnimatedButton { width: 180; text: "Loading"; icon: "refreshIcon"; animationRunning: false }
            StandardButton { width: 180; text: "Disabled"; icon: "removeIcon2"; enabled: false }
            CleanButton { text: "Show more"; icon: "nextIcon" }
        }
        Cell {
            caption: "ToolButton, ListButton, ListToggleButton"
            Row {
                spacing: 4
                ToolButton { icon: "pencilIcon"; tip: "Edit" }
                ToolButton { icon: "removeIcon2"; backgroundColor: window.currentStyle.general.backgroundColor1 }
                ToolButton { icon: "collapse"; iconColor: window.currentStyle.menuBar.menuReleasedTextColor }
                ListButton { image: "phoneIcon1" }
                ListButton { image: "chatIcon" }
                ListToggleButton { image: "starIcon"; toggled: true }
                ListToggleButton { image: "heartIcon" }
            }
        }
        Cell {
            caption: "CheckBox, RadioButton"
            CheckBox { text: "Full screen"; checked: true }
            CheckBox { text: "Start minimised" }
            CheckBox { text: "Bold label"; bold: true }
            RadioButton { text: "First name"; checked: true }
            RadioButton { text: "Last name" }
        }
        Cell {
            caption: "LineEdit (1, 2), StyledTextEdit"
            LineEdit { width: 200; text: "Anna Nowak" }
            LineEdit { width: 200; placeholderText: "E-mail"; theme: window.currentStyle.lineEdit2 }
            StyledTextEdit { width: 200; placeholder: "Add a note"; forceShowBackground: true }
        }
        Cell {
            caption: "StandardSearchBar, SelectableText"
            width: 360
            StandardSearchBar { placeholder: "Search"; tip: "Filter" }
            SelectableText { text: "+48 123 456 789" }
        }
        Cell {
            caption: "StandardSpinBox, Counter"
            StandardSpinBox { width: 120 }
            Row {
                spacing: 8
                Counter { count: 3 }
                Counter { count: 42 }
                Counter { count: 250 }
            }
        }
        Cell {
            caption: "HeaderText1, HeaderText2, MenuHeader, MenuText"
            width: 280
            HeaderText1 { text: "General"; width: 200 }
            HeaderText2 { text: "E-MAIL"; width: 200 }
            HeaderText2 { text: "WRONG NUMBER"; error: true; width: 200 }
            MenuHeader { text: "Sort contact list by"; width: 200 }
            MenuText { text: "Preferences"; width: 200 }
        }
        Cell {
            caption: "MenuSeparator, HorizontalLine, VerticalLine, Spacer"
            width: 300
            MenuSeparator { width: 200 }
            MenuSeparator { width: 200; reflected: true }
            RowLayout {
                width: 200
                height: 30
                Text { text: "left"; color: window.currentStyle.general.textColor1; font.family: fontRegular.name }
                HorizontalLine { Layout.fillHeight: true }
                Spacer {}
                Text { text: "right"; color: window.currentStyle.general.textColor1; font.family: fontRegular.name }
            }
            VerticalLine { width: 200 }
        }
        Cell {
            caption: "ModuleHeader, Parameter"
            width: 260
            ModuleHeader {
                width: 250
                text: "Queue details"
                additional: Component { ToolButton { icon: "removeIcon2" } }
            }
            Row {
                spacing: 16
                Parameter { head: "WAITING"; foot: "3"; icon: "clockIcon" }
                Parameter { head: "LONGEST"; foot: "4:12"; icon: "durationIcon"; issue: 1 }
                Parameter { head: "LOST"; foot: "9"; icon: "missedCallIcon"; issue: 2 }
            }
        }
        Cell {
            caption: "ButtonsRow, ColumnsSwitcher"
            width: 300
            ButtonsRow { currentIndex: 1 }
            ColumnsSwitcher {}
        }
        Cell {
            caption: "Avatar, TipArea, MouseBlocker"
            Row {
                spacing: 8
                Avatar { width: 64; height: 64 }
                Avatar { width: 64; height: 64; source: "qrc:///ui/marovel/icon.png" }
                Rectangle {
                    width: 64
                    height: 64
                    color: window.currentStyle.general.backgroundColor1
                    TipArea { anchors.fill: parent; text: "A tip after a second" }
                    MouseBlocker {}
                }
            }
        }
        Cell {
            caption: "StandardSplitView"
            StandardSplitView {
                width: 200
                height: 120
                orientation: Qt.Vertical
                Rectangle { height: 50; color: window.currentStyle.general.backgroundColor1 }
                Rectangle { color: window.currentStyle.queues.backgroundColor1 }
            }
        }
        Cell {
            caption: "ScrollViewStyle, StandardScrollBar"
            Row {
                spacing: 8
                C1.ScrollView {
                    width: 100
                    height: 120
                    style: ScrollViewStyle {}
                    Column {
                        Repeater {
                            model: 12
                            Text { text: "Row " + index; color: window.currentStyle.general.textColor1; font.family: fontRegular.name }
                        }
                    }
                }
                ListView {
                    width: 100
                    height: 120
                    clip: true
                    model: 12
                    delegate: Text { text: "Entry " + index; color: window.currentStyle.general.textColor1; font.family: fontRegular.name }
                    C2.ScrollBar.vertical: StandardScrollBar { policy: C2.ScrollBar.AlwaysOn }
                }
            }
        }
        Cell {
            caption: "StandardDropdown (open), ListDropdown (open)"
            width: 470
            height: 200
            Row {
                spacing: 24
                StandardDropdown {
                    width: 220
                    model: devices
                    currentIndex: 1
                    Component.onCompleted: expanded = true
                }
                StandardDropdown {
                    width: 120
                    model: names
                    editable: true
                }
                Item {
                    width: 60
                    height: 30
                    ListDropdown {
                        anchors.right: parent.right
                        image: "phoneIcon1"
                        dataModel: names
                        Component.onCompleted: expanded = true
                    }
                }
            }
        }
    }

    // the whole icon font, by name
    Grid {
        id: glyphs
        x: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        columns: 12
        spacing: 2

        Repeater {
            model: window.iconNames
            delegate: Rectangle {
                width: 119
                height: 44
                color: window.currentStyle.dropdown.backgroundColor
                FontImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 3
                    image: modelData
                    size: 20
                    color: window.currentStyle.general.iconColor
                }
                Text {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 2
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: modelData
                    font.family: fontRegular.name
                    font.pixelSize: 9
                    color: window.currentStyle.general.textColor2
                }
            }
        }
    }
}
