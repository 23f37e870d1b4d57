import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import QtQuick.Layouts 1.15
import yod.types 1.0
import "../../components/ui"

// The card of the selected user or contact, and the editor of the own profile
// and of the contacts the user may change. Field changes wait in a buffer
// until "Save".
Rectangle {
    id: details
    objectName: "profileDetails"

    property bool editMode: false
    readonly property bool ownProfile: global.selectedUserId !== ""
                                       && String(global.selectedUserId) === String(global.ownUserId)
                                       && global.selectedContactGroupType === YODTypes.UsersGroup
    readonly property bool readOnly: {
        if (ownProfile)
            return false;
        if (global.profileIsUser || global.profileOrigin !== "api")
            return true;
        var own = String(global.ownUserId);
        return !(own !== "" && (String(global.profileCreatorId) === own || String(global.profileOwnerId) === own));
    }
    readonly property bool editing: editMode && !readOnly
    property var fieldsBuffer: []
    readonly property QtObject colours: window.currentStyle.profileDetails
    property alias avatarEditor: avatarEditor

    signal avatarUploadRequest(string fileName)
    signal avatarDisableRequest()
    signal saveRequest()
    signal createField(string fieldId, string value, string type)
    signal requestProfileDetails(string identifier)

    function hideOnContact(contactId) {
        if (String(global.selectedUserId) === String(contactId)
                && global.selectedContactGroupType === YODTypes.ContactsGroup && visible)
            rootItem.collapseModule();
    }

    function cleanFieldsBuffer() {
        fieldsBuffer = [];
    }

    function addField(fieldId, value, type, forceAdd) {
        if (!forceAdd) {
            for (var i = 0; i < fieldsBuffer.length; ++i) {
                if (fieldsBuffer[i].value === value && fieldsBuffer[i].type === type)
                    return false;
            }
        }
        fieldsBuffer.push({ fieldId: String(fieldId), value: String(value), type: String(type) });
        return true;
    }

    function removeField(value, type, fieldId) {
        for (var i = 0; i < fieldsBuffer.length; ++i) {
            var entry = fieldsBuffer[i];
            if (fieldId !== "" && fieldId !== undefined && entry.fieldId === fieldId) {
                entry.value = "";
                return;
            }
            if (entry.value === value && entry.type === type) {
                if (entry.fieldId !== "")
                    entry.value = "";
                else
                    fieldsBuffer.splice(i, 1);
                return;
            }
        }
    }

    function removeFromBuffer(fieldId) {
        for (var i = 0; i < fieldsBuffer.length; ++i) {
            if (fieldsBuffer[i].fieldId === fieldId) {
                fieldsBuffer.splice(i, 1);
                return;
            }
        }
    }

    function updateField(fieldId, value, type) {
        for (var i = 0; i < fieldsBuffer.length; ++i) {
            if (fieldsBuffer[i].value === value && fieldsBuffer[i].type === type) {
                fieldsBuffer[i].fieldId = fieldId;
                return;
            }
        }
    }

    function save() {
        // read before leaving edit mode, which ties the lines to the card again
        var name = nameLine.text;
        var surname = surnameLine.text;
        var note = noteLine.text;
        editMode = false;
        var own = ownProfile;
        var id = global.selectedUserId;
        if (own) {
            global.ownProfileName = name;
            global.ownProfileSurname = surname;
            global.ownProfileTextNote = note;
        }
        global.profileName = name;
        global.profileSurname = surname;
        global.profileTextNote = note;
        for (var i = 0; i < fieldsBuffer.length; ++i) {
            var entry = fieldsBuffer[i];
            if (entry.fieldId === "" && entry.value !== "") {
                if (own)
                    network.createUserField(id, entry.type, entry.value);
                else
                    network.createContactField(id, entry.type, entry.value);
            } else if (entry.fieldId !== "" && entry.value === "") {
                if (own)
                    network.deleteUserField(id, entry.fieldId, entry.type);
                else
                    network.deleteContactField(id, entry.fieldId, entry.type);
            }
        }
        cleanFieldsBuffer();
        saveRequest();
    }

    function cancel() {
        requestProfileDetails(global.selectedUserId
                              + (global.selectedContactGroupType === YODTypes.UsersGroup ? "_user" : "_contact"));
        editMode = false;
    }

    // the lines follow the card again once editing ends
    function resetLines() {
        nameLine.text = Qt.binding(function () { return global.profileName; });
        surnameLine.text = Qt.binding(function () { return global.profileSurname; });
        noteLine.text = Qt.binding(function () { return global.profileTextNote; });
    }

    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    onEditModeChanged: {
        if (!editMode)
            resetLines();
    }

    Connections {
        target: global
        function onSelectedUserIdChanged() {
            details.editMode = false;
            avatarEditor.visible = false;
        }
        function onProfileTextNoteChanged() {
            noteLine.text = global.profileTextNote;
        }
        function onProfileAvatarChanged() {
            avatarImage.failed = false;
        }
    }

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: Math.round(26 * window.appScale)
        color: window.currentStyle.moduleView.headerBackgroundColor

        ToolButton {
            objectName: "closeButton"
            anchors.right: parent.right
            width: parent.height
            height: parent.height
            icon: "removeIcon2"
            tip: qsTr("Close preferences")
            iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
            iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
            iconPressedColor: window.currentStyle.moduleView.iconPressedColor
            onClicked: rootItem.collapseModule()
        }
    }

    Flickable {
        id: flick
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.margins: Math.round(8 * window.appScale)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: Math.max(avatarColumn.height, dataColumn.height)

        C2.ScrollBar.vertical: StandardScrollBar {
            id: flickBar
            objectName: "scrollBar"
        }

        Column {
            id: avatarColumn
            width: Math.round(314 * window.appScale)
            spacing: Math.round(8 * window.appScale)

            AvatarEditor {
                id: avatarEditor
                objectName: "avatarEditor"
                width: parent.width
                height: width + Math.round(46 * window.appScale)
                visible: false
                onOkClicked: details.avatarUploadRequest(source)
            }

            Image {
                id: avatarImage
                objectName: "avatarImage"
                property bool failed: false
                width: parent.width
                height: width
                visible: !avatarEditor.visible
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                source: global.profileAvatar === "" || failed ? window.currentStyle.general.noAvatarImage
                                                              : global.profileAvatar
                onStatusChanged: {
                    if (status === Image.Error && !failed)
                        failed = true;
                }

                ToolButton {
                    objectName: "scheduleButton"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: Math.round(8 * window.appScale)
                    visible: global.profileIsUser
                    icon: "schedulerIcon"
                    backgroundNormalColor: details.colours.backgroundColor
                    iconNormalColor: details.colours.iconColor
                    iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
                    iconPressedColor: window.currentStyle.moduleView.iconPressedColor
                    onClicked: {
                        if (global.scheduleUserId != global.selectedUserId) {
                            global.scheduleUserId = global.selectedUserId;
                            window.initUserSchedules(global.selectedUserId + "_user");
                            rootItem.showModule(userSchedules);
                        }
                    }
                }
                ToolButton {
                    objectName: "removeAvatarButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: Math.round(8 * window.appScale)
                    visible: !details.readOnly && String(global.selectedUserId) === String(global.ownUserId)
                             && global.profileAvatarId !== ""
                    icon: "removeIcon3"
                    backgroundNormalColor: details.colours.backgroundColor
                    iconNormalColor: details.colours.iconColor
                    iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
                    iconPressedColor: window.currentStyle.moduleView.iconPressedColor
                    onClicked: network.removeAvatarRequest(global.ownUserId, global.profileAvatarId)
                }
            }

            AvatarsGrid {
                id: avatarsGrid
                objectName: "avatarsGrid"
                width: parent.width
                visible: details.ownProfile && !avatarEditor.visible
                onAddNewClicked: avatarEditor.visible = true
                onAvatarClicked: network.patchAvatarRequest(avatarId, true)
                onNoAvatarClicked: network.patchAvatarRequest(global.profileAvatarId, false)
            }
        }

        ColumnLayout {
            id: dataColumn
            objectName: "dataColumn"
            x: avatarColumn.width + Math.round(16 * window.appScale)
            // clear of the scroll bar, which lies over the content's right edge
            width: flick.width - x - flickBar.width - Math.round(4 * window.appScale)
            spacing: Math.round(8 * window.appScale)

            GridLayout {
                Layout.fillWidth: true
                columns: global.profileIsUser ? 2 : 1
                columnSpacing: Math.round(8 * window.appScale)
                rowSpacing: Math.round(4 * window.appScale)

                ProfileLabel { text: global.profileIsUser ? qsTr("FIRST NAME") : qsTr("CONTACT NAME") }
                ProfileLabel { text: qsTr("LAST NAME"); visible: global.profileIsUser }
                LineEdit {
                    id: nameLine
                    objectName: "nameLine"
                    Layout.fillWidth: true
                    readOnly: !details.editing
                    borderVisible: !readOnly
                    text: global.profileName
                }
                LineEdit {
                    id: surnameLine
                    objectName: "surnameLine"
                    Layout.fillWidth: true
                    visible: global.profileIsUser
                    readOnly: !details.editing
                    borderVisible: !readOnly
                    text: global.profileSurname
                }
                ProfileLabel { text: qsTr("EXTENSION"); visible: global.profileIsUser }
                ProfileLabel { text: qsTr("NOTE"); visible: global.profileIsUser }
                LineEdit {
                    objectName: "extensionLine"
                    Layout.fillWidth: true
                    visible: global.profileIsUser
                    readOnly: true
                    borderVisible: false
                    text: global.profileExtension
                }
                LineEdit {
                    id: noteLine
                    objectName: "noteLine"
                    Layout.fillWidth: true
                    visible: global.profileIsUser
                    readOnly: !details.editing
                    borderVisible: !readOnly
                    text: global.profileTextNote
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Math.round(8 * window.appScale)
                rowSpacing: Math.round(8 * window.appScale)

                ProfileFieldSection {
                    objectName: "workSection"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    view: details
                    title: qsTr("OFFICE NUMBER")
                    type: "work"
                    addTip: qsTr("Add work number")
                    fieldModel: global.profileWorkNumbers
                    validator: phoneNumberValidator
                }
                ProfileFieldSection {
                    objectName: "mobileSection"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    view: details
                    title: qsTr("MOBILE NUMBER")
                    type: "mobile"
                    addTip: qsTr("Add mobile number")
                    fieldModel: global.profileMobileNumbers
                    validator: phoneNumberValidator
                }
                ProfileFieldSection {
                    objectName: "homeSection"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    view: details
                    title: qsTr("HOME NUMBER")
                    type: "home"
                    addTip: qsTr("Add home number")
                    fieldModel: global.profileHomeNumbers
                    validator: phoneNumberValidator
                }
                ProfileFieldSection {
                    objectName: "numberSection"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    view: details
                    title: qsTr("NUMBER")
                    type: "number"
                    addTip: qsTr("Add number")
                    fieldModel: global.profileNumbers
                    validator: phoneNumberValidator
                }
            }

            ProfileFieldSection {
                objectName: "emailSection"
                Layout.fillWidth: true
                view: details
                title: qsTr("EMAIL")
                type: "email"
                addTip: qsTr("Add new email")
                fieldModel: global.profileEmails
                validator: emailValidator
                isEmail: true
            }

            ProfileLabel { text: qsTr("TAGS") }
            RowLayout {
                Layout.fillWidth: true
                visible: details.editing
                spacing: 0

                LineEdit {
                    id: tagLine
                    objectName: "tagLine"
                    Layout.fillWidth: true
                    onModified: tagAdd.add()
                }
                ToolButton {
                    id: tagAdd
                    objectName: "tagAddButton"
                    function add() {
                        if (tagLine.text === "")
                            return;
                        if (details.addField("", tagLine.text, "tag", false))
                            details.createField("", tagLine.text, "tag");
                        tagLine.text = "";
                    }
                    Layout.preferredHeight: tagLine.height
                    Layout.preferredWidth: tagLine.height
                    icon: "plusIcon"
                    tip: qsTr("Add new tag")
                    enabled: visible && tagLine.text !== ""
                    iconNormalColor: window.currentStyle.moduleView.iconReleasedColor
                    iconHoveredColor: window.currentStyle.moduleView.iconHoveredColor
                    iconPressedColor: window.currentStyle.moduleView.iconPressedColor
                    iconDisabledColor: window.currentStyle.moduleView.iconDisabledColor
                    onClicked: add()
                }
            }
            Flow {
                id: tags
                objectName: "tags"
                Layout.fillWidth: true
                spacing: Math.round(4 * window.appScale)

                Repeater {
                    model: global.profileSearchTags
                    TagChip {
                        id: chip
                        property bool removed: false
                        visible: !removed
                        text: model.field
                        removable: details.editing
                        onRemoveClicked: {
                            details.removeField(model.field, "tag", model.identifier);
                            chip.removed = true;
                        }
                    }
                }
            }

            Row {
                objectName: "ownership"
                visible: !global.profileIsUser && !details.editMode
                spacing: Math.round(6 * window.appScale)
                FontImage {
                    anchors.verticalCenter: parent.verticalCenter
                    image: global.profileOwnerId === "" ? "commonContactIcon" : "privateContactIcon"
                    size: Math.round(16 * window.appScale)
                    color: details.colours.iconColor
                }
                Text {
                    objectName: "ownershipText"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: global.profileOwnerId === "" ? qsTr("Common") : qsTr("Private")
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: details.colours.textColor
                }
            }
        }
    }

    RowLayout {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Math.round(8 * window.appScale)
        spacing: Math.round(8 * window.appScale)
        height: Math.round(30 * window.appScale)

        StandardButton {
            objectName: "saveButton"
            visible: details.editMode
            text: qsTr("Save")
            icon: "okIcon2"
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: details.save()
        }
        StandardButton {
            objectName: "editButton"
            visible: !details.editMode && !details.readOnly
            text: qsTr("Edit")
            icon: "pencilIcon"
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: details.editMode = true
        }
        StandardButton {
            objectName: "cancelButton"
            visible: details.editMode
            text: qsTr("Cancel")
            icon: "removeIcon2"
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: details.cancel()
        }
    }
}
