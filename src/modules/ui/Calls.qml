import QtQuick 2.15
import "../../components/ui"

// The call area at the top of the main column: the tab strip, and under it
// the search bar with the DTMF keypad over it.
Item {
    id: calls
    objectName: "calls"

    property bool micMute: false
    property int volumeLevel: 100
    readonly property alias keypad: keypad
    readonly property alias searchBar: searchBar
    readonly property alias tabs: tabs

    function closeKeypad() {
        keypad.expanded = false;
        keypad.callTab = null;
    }

    function toggleKeypad(tab) {
        if (keypad.expanded && keypad.callTab === tab) {
            closeKeypad();
            return;
        }
        keypad.callTab = tab;
        keypad.expanded = true;
        searchBar.hide();
        searchBar.hideSelectors();
    }

    // a call view that goes takes the keypad bound to it along
    function tabGone(tab) {
        if (keypad.callTab === tab)
            closeKeypad();
    }

    implicitHeight: searchBar.y + searchBar.height
    height: implicitHeight

    Connections {
        target: sip
        function onSigMicMute() {
            calls.micMute = true;
        }
        function onSigMicUnmute() {
            calls.micMute = false;
        }
    }

    ProfileAndCallsView {
        id: tabs
        width: parent.width
        z: 2
    }

    SearchBar {
        id: searchBar
        anchors.top: tabs.bottom
        anchors.topMargin: Math.round(8 * window.appScale)
        width: parent.width
        z: 1
        onHideKeypad: calls.closeKeypad()
    }

    Keypad {
        id: keypad
        objectName: "keypad"
        anchors.top: tabs.bottom
        width: parent.width
        z: 3
    }
}
