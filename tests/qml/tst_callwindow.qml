import QtQuick 2.15
import QtTest 1.15

// The incoming-call pop-up of the main window, for a call of the real
// call-tab model: every size follows the window's scale factors.
TestCase {
    id: test
    name: "CallWindow"
    when: windowShown

    property var main: null
    property var saved: ({})
    readonly property var touched: ["useDefaultAppScale", "appScale", "appFontScale"]

    function init() {
        for (var i = 0; i < touched.length; ++i)
            saved[touched[i]] = global[touched[i]];
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
    }

    function cleanup() {
        var tabs = findChild(main, "callTabsModel");
        if (tabs)
            testHooks.clearCallTabs(tabs);
        if (main && main.authorisationWindow)
            main.authorisationWindow.destroy();
        if (main)
            main.destroy();
        main = null;
        wait(0);
        for (var i = 0; i < touched.length; ++i)
            global[touched[i]] = saved[touched[i]];
    }

    function popup() {
        var tabs = findChild(main, "callTabsModel");
        var tab = testHooks.addCallTab(tabs, { id: "ring-1", name: "Piotr Nowak", callNumber: "+48 22 765 43 21",
                                               channelId: "ch-1", accountId: "desk", existsOnList: true,
                                               channelStatus: 5 });
        testHooks.addIncomingCall(tabs, tab);
        tryVerify(function () { return findChild(main, "callWindow") !== null; }, 3000, "the pop-up made");
        return findChild(main, "callWindow");
    }

    function test_sizesFollowTheScale_data() {
        return [
            { tag: "unscaled", scale: 1, fontScale: 1 },
            { tag: "scaled", scale: 1.5, fontScale: 1.25 },
            { tag: "small fonts", scale: 1.25, fontScale: 0.9 }
        ];
    }

    function test_sizesFollowTheScale(data) {
        global.useDefaultAppScale = false;
        global.appScale = data.scale;
        global.appFontScale = data.fontScale;
        compare(main.appScale, data.scale);
        var w = popup();
        tryCompare(w, "visible", true);
        compare(w.width, Math.round(300 * data.scale));
        compare(w.height, Math.round(100 * data.scale));
        var avatar = findChild(w.contentItem, "avatar");
        compare(avatar.width, Math.round(60 * data.scale));
        compare(avatar.height, Math.round(60 * data.scale));
        compare(avatar.x, Math.round(8 * data.scale));
        var header = findChild(w.contentItem, "header");
        compare(header.font.pixelSize, Math.round(12 * data.fontScale));
        compare(header.y, Math.round(6 * data.scale));
        var name = findChild(w.contentItem, "name");
        compare(name.text, "PIOTR NOWAK");
        compare(name.font.pixelSize, Math.round(16 * data.fontScale));
        compare(name.x, avatar.x + avatar.width + Math.round(8 * data.scale));
        var hangup = findChild(w.contentItem, "hangupButton");
        compare(hangup.width, Math.round(30 * data.scale));
        compare(w.width - (hangup.mapToItem(w.contentItem, 0, 0).x + hangup.width), Math.round(4 * data.scale));
    }
}
