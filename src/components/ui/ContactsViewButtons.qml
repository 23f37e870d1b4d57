import QtQuick 2.15
import QtQuick.Layouts 1.15
import yod.types 1.0

// The slim-mode and create-contact buttons of the contact list and grid headers.
RowLayout {
    id: buttons

    readonly property QtObject colours: window.currentStyle.moduleView
    readonly property bool slim: global.contactsListViewMode === YODTypes.SlimContactsList

    spacing: 0

    ToolButton {
        objectName: "slimButton"
        Layout.fillHeight: true
        Layout.preferredWidth: Math.round(26 * window.appScale)
        icon: buttons.slim ? "detailedListIcon" : "slimedListIcon"
        tip: qsTr("Enable/Disable slim mode")
        iconNormalColor: buttons.colours.iconReleasedColor
        iconPressedColor: buttons.colours.iconPressedColor
        iconHoveredColor: buttons.colours.iconHoveredColor
        onClicked: global.contactsListViewMode = buttons.slim ? YODTypes.ExtendedContactsList
                                                              : YODTypes.SlimContactsList
    }
    ToolButton {
        objectName: "createContactButton"
        Layout.fillHeight: true
        Layout.preferredWidth: Math.round(26 * window.appScale)
        icon: "plusIcon"
        tip: qsTr("Create contact")
        iconNormalColor: buttons.colours.iconReleasedColor
        iconPressedColor: buttons.colours.iconPressedColor
        iconHoveredColor: buttons.colours.iconHoveredColor
        onClicked: {
            if (contactCreator.item)
                contactCreator.item.init("", "");
            rootItem.showModule(contactCreator);
        }
    }
}
