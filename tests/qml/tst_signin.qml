import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15

// The sign-in window as the main window creates it, on the real state holder
// and REST client.
TestCase {
    id: test
    name: "SignIn"
    when: windowShown

    property var main: null
    property var auth: null
    property var saved: ({})
    readonly property var touched: ["login", "password", "savePasswordChecked", "loginAutomaticallyChecked",
        "authorised", "contentLoaded", "proxyHost", "proxyPort", "proxyLogin", "proxyPassword", "proxyDefaults",
        "currentLanguage"]

    SignalSpy { id: loginSpy; signalName: "loginClicked" }
    SignalSpy { id: restartSpy; signalName: "restartRequest" }
    SignalSpy { id: quitSpy; target: global; signalName: "quitRequest" }

    function init() {
        for (var i = 0; i < touched.length; ++i)
            saved[touched[i]] = global[touched[i]];
        global.login = "";
        global.password = "";
        global.authorised = false;
        global.contentLoaded = false;
        global.loginAutomaticallyChecked = false;
        network.authWaiting = false;
        main = Qt.createComponent("qrc:///ui/main.qml").createObject(test);
        verify(main, "main.qml loads");
        tryVerify(function () { return main.authorisationWindow !== null; }, 3000, "the sign-in window is made");
        auth = main.authorisationWindow;
        tryCompare(auth, "visible", true);
        waitForRendering(auth.contentItem);
        loginSpy.target = auth;
        restartSpy.target = auth;
        loginSpy.clear();
        restartSpy.clear();
        quitSpy.clear();
    }

    function cleanup() {
        if (auth)
            auth.destroy();
        auth = null;
        if (main)
            main.destroy();
        main = null;
        wait(0);
        network.authWaiting = false;
        network.setDefaultNetworkProxy();
        for (var i = 0; i < touched.length; ++i)
            global[touched[i]] = saved[touched[i]];
    }

    function child(name) {
        var found = findChild(auth.contentItem, name);
        verify(found, name);
        return found;
    }

    function clickOn(name) {
        var item = child(name);
        mouseClick(item, item.width / 2, item.height / 2);
    }

    // keys go to the focused window
    function activate() {
        auth.requestActivate();
        tryCompare(auth, "active", true);
    }

    function type(name, text) {
        var field = child(name);
        activate();
        mouseClick(field, field.width / 4, field.height / 2);
        tryCompare(field, "activeFocus", true);
        field.selectAll();
        keyClick(Qt.Key_Delete);
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i));
    }

    function test_startsAsTheShellShowsIt() {
        compare(auth.objectName, "authorisationWindow");
        compare(auth.title, extAppVersion);
        compare(main.authorisationWindow, auth);
        verify(auth.preloaderWindow, "the preloader window is made with it");
        verify(!auth.preloaderWindow.visible, "no splash before signing in");
        verify(child("credentials").visible);
        verify(!child("knownLoginCard").visible);
        verify(!child("proxySettings").visible);
    }

    function test_logInButton_data() {
        return [
            { tag: "empty", login: "", password: "", known: false, waiting: false, enabled: false },
            { tag: "login only", login: "anna", password: "", known: false, waiting: false, enabled: false },
            { tag: "password only", login: "", password: "secret", known: false, waiting: false, enabled: false },
            { tag: "both", login: "anna", password: "secret", known: false, waiting: false, enabled: true },
            { tag: "both, grant in flight", login: "anna", password: "secret", known: false, waiting: true, enabled: false },
            { tag: "known login, empty fields", login: "", password: "", known: true, waiting: false, enabled: true },
            { tag: "known login, grant in flight", login: "", password: "", known: true, waiting: true, enabled: false }
        ];
    }

    function test_logInButton(data) {
        type("loginField", data.login);
        type("passwordField", data.password);
        auth.knownLogin = data.known;
        network.authWaiting = data.waiting;
        compare(child("logInButton").enabled, data.enabled);
        clickOn("logInButton");
        compare(loginSpy.count, data.enabled ? 1 : 0);
    }

    function test_fieldsWriteTheStateHolder() {
        type("loginField", "anna@example.com");
        type("passwordField", "s3cret&=+%");
        compare(global.login, "anna@example.com");
        compare(global.password, "s3cret&=+%");
    }

    function test_enterSignsIn() {
        type("loginField", "anna");
        type("passwordField", "secret");
        keyClick(Qt.Key_Return);
        compare(loginSpy.count, 1);
        // no second grant while one is in flight
        network.authWaiting = true;
        mouseClick(child("passwordField"));
        keyClick(Qt.Key_Return);
        compare(loginSpy.count, 1);
    }

    function test_passwordEyeUnmasks() {
        var field = child("passwordField");
        compare(field.echoMode, TextInput.Password);
        clickOn("passwordEye");
        compare(field.echoMode, TextInput.Normal);
        clickOn("passwordEye");
        compare(field.echoMode, TextInput.Password);
    }

    function test_wrongCredentials() {
        auth.authFailed = true;
        compare(child("loginHeader").text, "WRONG USERNAME OR PASSWORD");
        compare(child("passwordHeader").text, "WRONG USERNAME OR PASSWORD");
        verify(child("loginHeader").error);
        // editing either field takes the failure away
        type("passwordField", "x");
        verify(!auth.authFailed);
        compare(child("loginHeader").text, "LOGIN");
        compare(child("passwordHeader").text, "PASSWORD");
    }

    function test_checkBoxCoupling_data() {
        return [
            { tag: "login automatically checks save", save: false, auto: false, click: "loginAutomaticallyBox",
              saveAfter: true, autoAfter: true },
            { tag: "unchecking save clears both", save: true, auto: true, click: "savePasswordBox",
              saveAfter: false, autoAfter: false },
            { tag: "save alone", save: false, auto: false, click: "savePasswordBox", saveAfter: true, autoAfter: false },
            { tag: "unchecking login automatically keeps save", save: true, auto: true, click: "loginAutomaticallyBox",
              saveAfter: true, autoAfter: false }
        ];
    }

    function test_checkBoxCoupling(data) {
        global.savePasswordChecked = data.save;
        global.loginAutomaticallyChecked = data.auto;
        clickOn(data.click);
        compare(global.savePasswordChecked, data.saveAfter);
        compare(global.loginAutomaticallyChecked, data.autoAfter);
        // the boxes keep following the state holder
        compare(child("savePasswordBox").checked, data.saveAfter);
        compare(child("loginAutomaticallyBox").checked, data.autoAfter);
        global.savePasswordChecked = !data.saveAfter;
        compare(child("savePasswordBox").checked, !data.saveAfter);
    }

    function test_knownLoginCard() {
        global.ownProfileName = "Anna";
        global.ownProfileSurname = "Nowak";
        auth.knownLogin = true;
        verify(child("knownLoginCard").visible);
        verify(!child("credentials").visible);
        compare(child("knownName").text, "Anna Nowak");
        clickOn("removeKnownLogin");
        verify(!auth.knownLogin);
        verify(child("credentials").visible);
        global.ownProfileName = "";
        global.ownProfileSurname = "";
    }

    function test_unreachableServerIsSaid_data() {
        return [ { tag: "credentials", known: false }, { tag: "known login", known: true } ];
    }

    function test_unreachableServerIsSaid(data) {
        auth.knownLogin = data.known;
        verify(!child("connectionFailedText").visible, "nothing said before an attempt");
        auth.connectionFailed = true;
        verify(child("connectionFailedText").visible);
        verify(child("connectionFailedText").text !== "");
        verify(!auth.authFailed, "not told as a wrong password");
        auth.connectionFailed = false;
        verify(!child("connectionFailedText").visible);
    }

    function test_signInHidesAndErrorShowsWithoutKnownLogin() {
        auth.knownLogin = true;
        global.authorised = true;
        tryCompare(auth, "visible", false);
        compare(quitSpy.count, 0, "hiding after sign-in does not quit");
        // what the state holder does when the session ends
        global.authorised = false;
        global.authorisationError();
        tryCompare(auth, "visible", true);
        verify(!auth.knownLogin, "the known login is forgotten on an authorisation error");
    }

    function test_closingBeforeSignInQuits() {
        auth.close();
        tryCompare(quitSpy, "count", 1);
    }

    function test_preloaderBetweenSignInAndContent() {
        var preloader = auth.preloaderWindow;
        global.authorised = true;
        tryCompare(preloader, "visible", true);
        tryVerify(function () { return findChild(preloader.contentItem, "splash").opacity === 1; }, 2000);
        global.contentLoaded = true;
        tryCompare(preloader, "visible", false, 3000);
    }

    function openProxySettings() {
        global.proxyHost = "127.0.0.1";
        global.proxyPort = 3128;
        global.proxyLogin = "";
        global.proxyPassword = "";
        global.proxyDefaults = false;
        clickOn("proxySettingsLink");
        verify(child("proxySettings").visible);
        verify(!child("credentials").visible);
    }

    function test_proxyFieldsFollowSystemSettings() {
        openProxySettings();
        compare(child("hostField").text, "127.0.0.1");
        compare(child("portField").text, "3128");
        var fields = ["hostField", "portField", "proxyLoginField", "proxyPasswordField"];
        for (var i = 0; i < fields.length; ++i)
            verify(child(fields[i]).enabled, fields[i]);
        clickOn("systemSettingsBox");
        for (i = 0; i < fields.length; ++i)
            verify(!child(fields[i]).enabled, fields[i]);
    }

    function test_proxyPortAcceptsOnlyPorts() {
        openProxySettings();
        var port = child("portField");
        port.text = "65535";
        verify(port.acceptableInput);
        port.text = "65536";
        verify(!port.acceptableInput);
    }

    function test_proxySave_data() {
        return [
            { tag: "system settings", system: true },
            { tag: "own proxy", system: false }
        ];
    }

    function test_proxySave(data) {
        openProxySettings();
        var port = testHooks.closedPort();
        type("hostField", "127.0.0.1");
        type("portField", String(port));
        type("proxyLoginField", "proxyuser");
        if (data.system)
            clickOn("systemSettingsBox");
        clickOn("proxySaveButton");
        verify(!auth.connectionSettings);
        compare(global.proxyHost, "127.0.0.1");
        compare(global.proxyPort, port);
        compare(global.proxyLogin, "proxyuser");
        compare(global.proxyDefaults, data.system);
        compare(testHooks.restProxy(), data.system ? "default" : "127.0.0.1:" + port);
    }

    function test_proxyCancelKeepsTheSettings() {
        openProxySettings();
        type("hostField", "elsewhere.example");
        clickOn("proxyCancelButton");
        verify(!auth.connectionSettings);
        compare(global.proxyHost, "127.0.0.1");
        // opened again, the fields show the stored values
        clickOn("proxySettingsLink");
        compare(child("hostField").text, "127.0.0.1");
    }

    function test_proxyTest_data() {
        return [
            { tag: "listening", listening: true },
            { tag: "refused", listening: false }
        ];
    }

    function test_proxyTest(data) {
        if (typeof network.testProxy !== "function")
            skip("the REST client has no testProxy yet");
        openProxySettings();
        child("proxyErrorTimer").interval = 300;
        type("hostField", "127.0.0.1");
        type("portField", String(data.listening ? testHooks.listeningPort() : testHooks.closedPort()));
        var button = child("testButton");
        clickOn("testButton");
        compare(button.text, "Testing...");
        verify(!button.enabled);
        verify(button.animationRunning);
        tryCompare(auth, "proxyTesting", false, 5000);
        compare(button.text, "Test");
        verify(button.enabled);
        verify(!button.animationRunning);
        compare(child("hostMark").visible, data.listening);
        compare(child("portMark").visible, data.listening);
        compare(child("hostHeader").error, !data.listening);
        compare(child("portHeader").error, !data.listening);
        if (!data.listening)
            tryCompare(child("hostHeader"), "error", false, 2000);
    }

    function test_languageChangeAsksThenRestarts() {
        var box = findChild(main, "messageBoxWindow");
        var dropdown = child("languageDropdown");
        if (dropdown.itemsCount < 2)
            skip("only one language in the resources");
        dropdown.expanded = true;
        dropdown.clicked(1, "Polish", 0);
        compare(global.currentLanguage, 1);
        tryCompare(box, "visible", true);
        waitForRendering(box.contentItem);
        compare(box.header, "LANGUAGE CHANGE");
        compare(box.content, "This action will take effect after program restart. Would you like to do that now?");
        compare(box.key, 1);
        verify(box.okButtonVisible && box.cancelButtonVisible);
        mouseClick(findChild(box.contentItem, "okButton"));
        compare(restartSpy.count, 1);
    }

    function test_languageQuestionOfAnotherViewIsNotOurs() {
        // the general preferences ask with the same key: their answer is theirs
        var box = findChild(main, "messageBoxWindow");
        box.key = 1;
        box.header = "Change language";
        box.show();
        waitForRendering(box.contentItem);
        mouseClick(findChild(box.contentItem, "okButton"));
        compare(restartSpy.count, 0);
    }

    function test_cancelledLanguageQuestionRestartsNothing() {
        var box = findChild(main, "messageBoxWindow");
        var dropdown = child("languageDropdown");
        if (dropdown.itemsCount < 2)
            skip("only one language in the resources");
        dropdown.clicked(1, "Polish", 0);
        tryCompare(box, "visible", true);
        waitForRendering(box.contentItem);
        mouseClick(findChild(box.contentItem, "cancelButton"));
        compare(restartSpy.count, 0);
        // a later key-1 question of another view is not taken for ours
        box.show();
        waitForRendering(box.contentItem);
        mouseClick(findChild(box.contentItem, "okButton"));
        compare(restartSpy.count, 0);
    }
}
