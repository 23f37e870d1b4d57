import QtQuick 2.15
import "icons.js" as Icons

// One glyph of the icon font, chosen by name. A name the font does not know
// keeps the glyph shown before.
Text {
    id: glyph

    property string image: ""
    property int size: 10

    function showImage() {
        var text = Icons.glyph(image);
        if (text !== undefined)
            glyph.text = text;
    }

    font.family: iconFont.name
    font.pixelSize: size
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter

    onImageChanged: showImage()
    Component.onCompleted: showImage()

    FontLoader {
        id: iconFont
        source: "qrc:///images/ui/icons.ttf"
    }
}
