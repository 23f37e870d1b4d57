import QtQuick 2.10

QtObject {
    property int currentTheme: 0
}
