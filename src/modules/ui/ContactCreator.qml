import QtQuick 2.15
import QtQuick.Controls 2.15 as C2
import QtQuick.Layouts 1.15
import "../../components/ui"

// The form that creates a new contact, from scratch or from a call's number.
Rectangle {
    id: creator
    objectName: "contactCreator"

    property string callId: ""
    readonly property QtObject colours: window.currentStyle.profileDetails
    readonly property var numberSections: [homeSection, workSection, mobileSection, numberSection]
    readonly property bool canCreate: {
        if (nameLine.text === "")
            return false;
        for (var i = 0; i < numberSections.length; ++i) {
            var s = numberSections[i];
            if (s.list.count > 0 || (s.line.text !== "" && s.line.acceptableInput))
                return true;
        }
        return false;
    }
    property alias nameLine: nameLine
    property alias commonCheck: commonCheck
    property alias homeNumbers: homeSection.list
    property alias workNumbers: workSection.list
    property alias mobileNumbers: mobileSection.list
    property alias otherNumbers: numberSection.list
    property alias emails: emailSection.list
    property alias tags: tagsModel

    function init(num, cid) {
        callId = cid;
        clean();
        addField(otherNumbers, "number", num);
        nameLine.forceActiveFocus();
    }

    function clean() {
        nameLine.text = "";
        commonCheck.checked = false;
        var sections = [homeSection, workSection, mobileSection, numberSection, emailSection];
        for (var i = 0; i < sections.length; ++i) {
            sections[i].line.text = "";
            sections[i].list.clear();
        }
        tagLine.text = "";
        tagsModel.clear();
    }

    function addField(model, type, field) {
        if (field === "" || field === undefined || field === null)
            return;
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).field === field)
                return;
        }
        model.append({ type: type, field: field });
    }

    function confirmCreate() {
        messageBox.header = qsTr("Create contact");
        messageBox.content = qsTr("Are you sure that you want to add this user to your contacts?");
        messageBox.userData1 = "";
        messageBox.key = 16;
        messageBox.okButtonVisible = true;
        messageBox.cancelButtonVisible = true;
        messageBox.show();
    }

    function create() {
        if (nameLine.text === "")
            return;
        if (emailSection.line.text !== "" && emailSection.line.acceptableInput)
            addField(emails, "email", emailSection.line.text);
        if (tagLine.text !== "")
            addField(tagsModel, "tag", tagLine.text);
        for (var s = 0; s < numberSections.length; ++s) {
            var section = numberSections[s];
            if (section.line.text !== "" && section.line.acceptableInput)
                addField(section.list, section.type, section.line.text);
        }
        var fields = [];
        var ordered = [emails, tagsModel, workNumbers, homeNumbers, mobileNumbers, otherNumbers];
        var types = ["email", "tag", "work", "home", "mobile", "number"];
        for (var m = 0; m < ordered.length; ++m) {
            for (var i = 0; i < ordered[m].count; ++i)
                fields.push({ type: types[m], field: ordered[m].get(i).field });
        }
        network.createContactRequest(nameLine.text, commonCheck.checked ? "" : global.ownUserId, fields, callId);
        rootItem.collapseModule();
    }

    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 16)
                creator.create();
        }
    }

    // reported once the service has made it, not when asked
    Connections {
        target: network
        function onCreateContactFinished(buff, contactName, callId) {
            tipReceiver.show(qsTr("Contact has been created"));
        }
    }

    ListModel { id: tagsModel }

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
        contentHeight: form.implicitHeight

        C2.ScrollBar.vertical: StandardScrollBar {}

        ColumnLayout {
            id: form
            width: flick.width
            spacing: Math.round(8 * window.appScale)

            ProfileLabel { text: qsTr("CONTACT NAME") }
            LineEdit {
                id: nameLine
                objectName: "nameLine"
                Layout.fillWidth: true
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Math.round(16 * window.appScale)

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: Math.round(8 * window.appScale)

                    CreatorFieldSection {
                        id: homeSection
                        objectName: "homeSection"
                        title: qsTr("HOME NUMBER")
                        type: "home"
                        addTip: qsTr("Add home number")
                        validator: phoneNumberValidator
                        form: creator
                    }
                    CreatorFieldSection {
                        id: workSection
                        objectName: "workSection"
                        title: qsTr("WORK NUMBER")
                        type: "work"
                        addTip: qsTr("Add work number")
                        validator: phoneNumberValidator
                        form: creator
                    }
                    CreatorFieldSection {
                        id: mobileSection
                        objectName: "mobileSection"
                        title: qsTr("MOBILE NUMBER")
                        type: "mobile"
                        addTip: qsTr("Add mobile number")
                        validator: phoneNumberValidator
                        form: creator
                    }
                    CreatorFieldSection {
                        id: numberSection
                        objectName: "numberSection"
                        title: qsTr("NUMBER")
                        type: "number"
                        addTip: qsTr("Add number")
                        validator: phoneNumberValidator
                        form: creator
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: Math.round(8 * window.appScale)

                    CreatorFieldSection {
                        id: emailSection
                        objectName: "emailSection"
                        title: qsTr("EMAIL")
                        type: "email"
                        addTip: qsTr("Add email")
                        validator: emailValidator
                        form: creator
                    }

                    ProfileLabel { text: qsTr("SEARCH TAG") }
                    Flow {
                        objectName: "tags"
                        Layout.fillWidth: true
                        spacing: Math.round(4 * window.appScale)
                        Repeater {
                            model: tagsModel
                            TagChip {
                                text: model.field
                                removable: true
                                onRemoveClicked: tagsModel.remove(index)
                            }
                        }
                    }
                    LineEdit {
                        id: tagLine
                        objectName: "tagLine"
                        Layout.fillWidth: true
                        onModified: {
                            creator.addField(tagsModel, "tag", text);
                            text = "";
                        }
                    }
                    CheckBox {
                        id: commonCheck
                        objectName: "commonCheck"
                        text: qsTr("Common contact")
                    }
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
            objectName: "cancelButton"
            text: qsTr("Cancel")
            icon: "removeIcon2"
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: rootItem.collapseModule()
        }
        StandardButton {
            objectName: "createButton"
            text: qsTr("Create")
            icon: "okIcon2"
            enabled: creator.canCreate
            Layout.preferredWidth: preferredWidth + Math.round(30 * window.appScale)
            Layout.preferredHeight: Math.round(30 * window.appScale)
            onClicked: creator.confirmCreate()
        }
    }
}
