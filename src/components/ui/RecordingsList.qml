import QtQuick 2.15

// The call recordings.
RecordsList {
    removeKey: 12
    colours: window.currentStyle.recordings
}
