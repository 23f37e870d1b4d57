import QtQuick 2.15
import yod.components 1.0
import "../../components/ui"
import "../../ui/utility.js" as Utility

// The chat rooms, one tab each; rooms beyond the visible tabs sit in a menu.
Item {
    id: chatPage
    objectName: "chat"

    readonly property int tabsCount: pages.count
    readonly property string currentTabId: tabsModel.currentTabId
    property int currentIndex: -1
    readonly property bool overflow: tabsModel.allTabsCount > tabsModel.maxVisibleTabsCount
    readonly property QtObject colours: window.currentStyle.chatsTabView

    signal loadNextData(string identifier)

    function selectTab(index) {
        currentIndex = index;
    }

    // As a tab view: with tabs, one is selected, the first unless another was.
    onTabsCountChanged: {
        if (currentIndex >= tabsCount)
            currentIndex = tabsCount - 1;
        if (currentIndex < 0 && tabsCount > 0)
            currentIndex = 0;
        if (tabsCount === 0 && rootItem.isModuleExpanded(chatPage))
            rootItem.collapseModule();
    }
    // the room shown is the tab set's current one
    onCurrentIndexChanged: {
        if (currentIndex >= 0)
            tabsModel.setCurrentTabId(tabsModel.tabId(currentIndex));
    }

    RoomsTabViewModel {
        id: tabsModel
        objectName: "roomsTabsModel"
        onActivationFinished: {
            chatPage.selectTab(tabIndex);
            rootItem.showModule(chatPage);
        }
    }

    Rectangle {
        id: tabBar
        objectName: "tabBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.round(30 * window.appScale)
        color: chatPage.colours.tabBarBackgroundColor

        readonly property int columns: chatPage.overflow ? tabsModel.maxVisibleTabsCount
                                                         : Math.max(1, tabsModel.allTabsCount)
        readonly property int availableWidth: width - (chatPage.overflow ? Math.round(17 * window.appScale) : 0)

        Repeater {
            id: headers
            model: tabsModel.visibleTabs

            delegate: MouseArea {
                id: tabHeader
                objectName: "tabHeader"

                readonly property rect cell: Utility.cellRectAt(index, tabBar.columns, 1, tabBar.availableWidth,
                                                                tabBar.height, 0)
                readonly property Item page: pages.revision >= 0 ? pages.itemAt(index) : null
                readonly property bool unread: page !== null && page.unread
                readonly property string title: model.roomName

                x: cell.x
                width: cell.width
                height: tabBar.height
                hoverEnabled: true
                onClicked: tabsModel.activateTab(model.roomIdentifier, true)

                Rectangle {
                    anchors.fill: parent
                    color: index === chatPage.currentIndex ? chatPage.colours.tabBackgroundColor1
                                                           : chatPage.colours.tabBackgroundColor2
                    border.width: 1
                    border.color: chatPage.colours.tabBorderColor
                }
                Rectangle {
                    objectName: "unreadLine"
                    width: parent.width
                    height: Math.round(2 * window.appScale)
                    visible: tabHeader.unread
                    color: "#007ACC"
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: Math.round(8 * window.appScale)
                    anchors.right: closeTab.left
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: tabHeader.title
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: chatPage.colours.tabTextColor
                }
                ToolButton {
                    id: closeTab
                    objectName: "closeTab"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.round(24 * window.appScale)
                    height: width
                    icon: "removeIcon2"
                    iconSize: Math.round(10 * window.appScale)
                    iconNormalColor: chatPage.colours.tabRemoveIconReleased
                    iconHoveredColor: chatPage.colours.tabRemoveIconHovered
                    iconPressedColor: chatPage.colours.tabRemoveIconPressed
                    onClicked: tabsModel.removeTab(model.roomIdentifier)
                }
            }
        }

        ToolButton {
            id: overflowButton
            objectName: "overflowButton"
            anchors.right: parent.right
            height: parent.height
            width: Math.round(17 * window.appScale)
            visible: chatPage.overflow
            icon: "dropIndicatorIcon"
            iconSize: Math.round(10 * window.appScale)
            onClicked: overflowMenu.open = !overflowMenu.open
        }
    }

    // the tabs that do not fit the bar
    Rectangle {
        id: overflowMenu
        objectName: "overflowMenu"

        property bool open: false

        anchors.top: tabBar.bottom
        anchors.right: parent.right
        width: Math.round(200 * window.appScale)
        height: open ? menuColumn.height + 2 : 0
        visible: height > 0
        clip: true
        z: 2
        color: chatPage.colours.menuBackgroundColor
        border.width: 1
        border.color: chatPage.colours.menuBorderColor

        Behavior on height {
            NumberAnimation { duration: 100 }
        }

        Column {
            id: menuColumn
            x: 1
            y: 1
            width: parent.width - 2
            Repeater {
                model: tabsModel.hiddenTabs
                delegate: MouseArea {
                    objectName: "hiddenTab"
                    width: menuColumn.width
                    height: Math.round(30 * window.appScale)
                    hoverEnabled: true
                    onClicked: {
                        overflowMenu.open = false;
                        tabsModel.activateTab(model.roomIdentifier, true);
                    }
                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: Math.round(8 * window.appScale)
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: model.roomName
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(12 * window.appFontScale)
                        color: chatPage.colours.menuTextColor
                    }
                }
            }
        }
    }

    Rectangle {
        id: frame
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: chatPage.colours.frameBackgroundColor
        border.width: 1
        border.color: chatPage.colours.frameBorderColor

        Repeater {
            id: pages

            // bumped when a page comes or goes, so that bindings on itemAt() re-read
            property int revision: 0

            model: tabsModel.visibleTabs
            onItemAdded: ++revision
            onItemRemoved: ++revision

            delegate: RoomTab {
                anchors.fill: parent
                anchors.margins: 1
                visible: selected
                selected: index === chatPage.currentIndex
                identifier: model.roomIdentifier
                ownerId: model.roomOwnerId
                messages: model.roomMessages
                users: model.roomUsers
                roomEnd: model.roomEnd
                roomBlocked: model.roomBlocked
                expectedMessagesCount: model.roomExpectedMessagesCount
                onLoadNextData: chatPage.loadNextData(identifier)
            }
        }
    }
}
