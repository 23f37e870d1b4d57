import QtQuick 2.15
import QtTest 1.15

// The brand style: three themes with the same groups and keys, apart from the
// few each theme lacks.
TestCase {
    id: test
    name: "Style"

    readonly property var themes: [styleObject.nightStyle, styleObject.dayStyle, styleObject.pinkStyle]

    function keysOf(object) {
        var keys = [];
        for (var key in object) {
            if (key === "objectName" || typeof object[key] === "function")
                continue;
            keys.push(key);
        }
        return keys.sort();
    }

    function test_tellingValues_data() {
        return [
            { tag: "background 1", group: "general", key: "backgroundColor1", values: ["#252526", "#243F8E", "#E85280"] },
            { tag: "background 2", group: "general", key: "backgroundColor2", values: ["#2D2D30", "#F1F1F1", "#E4E5E9"] },
            { tag: "border 2", group: "general", key: "borderColor2", values: ["#444444", "#525252", "#525252"] },
            { tag: "link hover", group: "general", key: "linkColorHover", values: ["#263583", "#243F8E", "#920731"] },
            { tag: "logo width", group: "general", key: "logoWidth", values: [140, 140, 140] },
            { tag: "logo height", group: "general", key: "logoHeight", values: [20, 20, 20] },
            { tag: "no avatar", group: "general", key: "noAvatarImage",
              values: ["qrc:///images/ui/noAvatarDark.png", "qrc:///images/ui/noAvatarLight.png", "qrc:///images/ui/noAvatarLight.png"] },
            { tag: "volume mask", group: "volumeSlider", key: "maskImage",
              values: ["qrc:///images/ui/volumeMaskDark.png", "qrc:///images/ui/volumeMaskLight.png", "qrc:///images/ui/volumeMaskLight.png"] },
            { tag: "tab line", group: "callsTabView", key: "tabBottomLineVisible", values: [false, false, true] },
            { tag: "tip error", group: "tip", key: "errorTextColor", values: ["#DF5957", "#DF5957", "#FF4D4D"] },
            { tag: "menu released", group: "menuBar", key: "menuReleasedTextColor", values: ["#777777", "#BECBEF", "#920731"] },
            { tag: "menu background", group: "menuBar", key: "menuBackgroundColor", values: ["#252526", "#F1F1F1", "#F7F7F9"] },
            { tag: "counter", group: "menuBar", key: "counterBackgroundColor", values: ["#007ACC", "#007ACC", "#26CCB8"] }
        ];
    }

    function test_tellingValues(data) {
        for (var t = 0; t < 3; ++t)
            compare(themes[t][data.group][data.key], data.values[t], "theme " + t);
    }

    function test_sameGroupsAndKeys() {
        var dark = themes[0];
        var groups = keysOf(dark);
        compare(groups.length, 58);
        // the light and pink themes have every group but the split view
        for (var t = 1; t < 3; ++t) {
            var other = keysOf(themes[t]);
            compare(other.length, 57);
            compare(other.indexOf("splitView"), -1);
        }
        var lacking = {
            "general": [[], ["avatarBackgroundColor"], []],
            "profileTab": [[], [], ["separatorLineColor"]],
            "historyList": [["itemPressedBackgroundColor", "itemPressedTextColor"], [], []],
            "organizer": [["backgroundColor1", "backgroundColor2"], ["backgroundColor"], ["backgroundColor"]]
        };
        var borders = ["borderPressedColor", "borderReleasedColor", "borderHoveredColor", "disabledBorderColor"];
        for (var g = 0; g < groups.length; ++g) {
            var group = groups[g];
            if (group === "splitView")
                continue;
            var all = {};
            for (t = 0; t < 3; ++t) {
                var keys = keysOf(themes[t][group]);
                for (var k = 0; k < keys.length; ++k)
                    all[keys[k]] = true;
            }
            for (t = 0; t < 3; ++t) {
                for (var key in all) {
                    var expectMissing = (lacking[group] && lacking[group][t].indexOf(key) >= 0)
                            || (t > 0 && /^buttonStyle[123]$/.test(group) && borders.indexOf(key) >= 0)
                            || (group === "general" && key === "avatarBackgroundColor" && t === 0);
                    compare(themes[t][group][key] === undefined, expectMissing, group + "." + key + " in theme " + t);
                }
            }
        }
    }

    function test_valuesAreColoursOrResources() {
        var colour = /^(#[0-9A-F]{6}|transparent)$/;
        for (var t = 0; t < 3; ++t) {
            var groups = keysOf(themes[t]);
            for (var g = 0; g < groups.length; ++g) {
                var keys = keysOf(themes[t][groups[g]]);
                for (var k = 0; k < keys.length; ++k) {
                    var value = themes[t][groups[g]][keys[k]];
                    var where = groups[g] + "." + keys[k];
                    if (typeof value === "string" && value.indexOf("qrc:") === 0)
                        verify(/^qrc:\/\/\/images\/ui\/\w+\.png$/.test(value), where);
                    else if (typeof value === "string")
                        verify(colour.test(value), where + " = " + value);
                }
            }
        }
    }

    Image {
        id: picture
    }

    function test_imagesExist() {
        for (var t = 0; t < 3; ++t) {
            var sources = [themes[t].general.noAvatarImage, themes[t].general.noAvatarImageSmall,
                           themes[t].volumeSlider.maskImage, themes[t].updateDownloadProgressWindow.backgroundImage];
            for (var i = 0; i < sources.length; ++i) {
                picture.source = sources[i];
                compare(picture.status, Image.Ready, sources[i]);
            }
        }
    }

    Rectangle {
        id: plain
        color: "#123456"
    }

    function test_missingKeyKeepsTheDefault() {
        // the dark theme has no avatar background: the element keeps its own colour
        plain.color = Qt.binding(function () { return themes[0].general.avatarBackgroundColor; });
        verify(Qt.colorEqual(plain.color, "#123456"));
        plain.color = Qt.binding(function () { return themes[2].general.avatarBackgroundColor; });
        verify(!Qt.colorEqual(plain.color, "#123456"));
    }
}
