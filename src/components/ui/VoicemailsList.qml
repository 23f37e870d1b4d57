import QtQuick 2.15

// The voicemail messages; their call button works without a caller id too.
RecordsList {
    removeKey: 8
    directionIconSize: Math.round(16 * window.appScale)
    callNeedsCallerId: false
    separatorOnLastRow: false
    colours: window.currentStyle.voicemails
}
