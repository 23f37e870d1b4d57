import QtQuick 2.15

// The main menu: five labels, each with its menu. A click on any label opens
// or closes the menus; while they are open, the label under the pointer is
// the one whose menu shows, so moving along the bar switches menus.
Item {
    id: menuBar

    property bool expanded: false
    property int currentMenu: -1
    readonly property var menus: [optionsMenu, viewMenu, accountsMenu, numbersMenu, helpMenu]
    readonly property var labels: [optionsItem, viewItem, accountsItem, numbersItem, helpItem]

    function hide() {
        expanded = false;
    }

    // the menu that shows now, or null
    function shownMenu() {
        return expanded && currentMenu >= 0 && currentMenu < menus.length ? menus[currentMenu] : null;
    }

    function containsPoint(px, py) {
        if (px >= items.x && py >= items.y && px < items.x + items.width && py < items.y + items.height)
            return true;
        var menu = shownMenu();
        if (!menu)
            return false;
        var p = mapToItem(menu, px, py);
        return p.x >= 0 && p.y >= 0 && p.x < menu.width && p.y < menu.height;
    }

    function toggle(index) {
        currentMenu = index;
        expanded = !expanded;
    }

    objectName: "mainMenuBar"
    implicitHeight: Math.round(30 * window.appScale)

    onExpandedChanged: {
        if (expanded)
            window.currentItem = menuBar;
    }

    Behavior on opacity {
        NumberAnimation { duration: 300 }
    }

    Row {
        id: items
        anchors.centerIn: parent

        MainMenuBarItem {
            id: optionsItem
            objectName: "optionsItem"
            text: qsTr("OPTIONS")
            highlighted: menuBar.shownMenu() === optionsMenu
            onEntered: menuBar.currentMenu = 0
            onClicked: menuBar.toggle(0)
        }
        MainMenuBarItem {
            id: viewItem
            objectName: "viewItem"
            text: qsTr("VIEW")
            highlighted: menuBar.shownMenu() === viewMenu
            onEntered: menuBar.currentMenu = 1
            onClicked: menuBar.toggle(1)
        }
        MainMenuBarItem {
            id: accountsItem
            objectName: "accountsItem"
            text: qsTr("ACCOUNTS")
            highlighted: menuBar.shownMenu() === accountsMenu
            onEntered: menuBar.currentMenu = 2
            onClicked: menuBar.toggle(2)
        }
        MainMenuBarItem {
            id: numbersItem
            objectName: "numbersItem"
            text: qsTr("NUMBERS")
            highlighted: menuBar.shownMenu() === numbersMenu
            onEntered: menuBar.currentMenu = 3
            onClicked: menuBar.toggle(3)
        }
        MainMenuBarItem {
            id: helpItem
            objectName: "helpItem"
            text: qsTr("HELP")
            highlighted: menuBar.shownMenu() === helpMenu
            onEntered: menuBar.currentMenu = 4
            onClicked: menuBar.toggle(4)
        }
    }

    MainMenuOptions {
        id: optionsMenu
        x: items.x + optionsItem.x
        y: items.y + items.height
        visible: menuBar.shownMenu() === optionsMenu
        onDone: menuBar.hide()
    }
    MainMenuView {
        id: viewMenu
        x: items.x + viewItem.x
        y: items.y + items.height
        visible: menuBar.shownMenu() === viewMenu
        onDone: menuBar.hide()
    }
    MainMenuAccounts {
        id: accountsMenu
        x: items.x + accountsItem.x
        y: items.y + items.height
        visible: menuBar.shownMenu() === accountsMenu
        onDone: menuBar.hide()
    }
    MainMenuNumbers {
        id: numbersMenu
        x: items.x + numbersItem.x
        y: items.y + items.height
        visible: menuBar.shownMenu() === numbersMenu
        onDone: menuBar.hide()
    }
    MainMenuHelp {
        id: helpMenu
        // right-aligned to its label
        x: items.x + helpItem.x + helpItem.width - width
        y: items.y + items.height
        visible: menuBar.shownMenu() === helpMenu
        onDone: menuBar.hide()
    }
}
