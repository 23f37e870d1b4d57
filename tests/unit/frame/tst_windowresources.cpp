// A secondary window gives its scene graph and render thread back when it is
// hidden; the main window keeps its own. Real windows on the test display.
#include "windowresources.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

class tst_windowresources : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A filter on the application object sees the events of every window, so the test windows
        // need no filter of their own.
        QGuiApplication::instance()->installEventFilter(&m_filter);
    }

    void hiddenWindowReleasesItsSceneGraph_data()
    {
        QTest::addColumn<bool>("isMain");
        QTest::addColumn<bool>("released");
        QTest::newRow("secondary window") << false << true;
        QTest::newRow("main window") << true << false;
    }

    void hiddenWindowReleasesItsSceneGraph()
    {
        QFETCH(bool, isMain);
        QFETCH(bool, released);
        QQuickWindow window;
        window.resize(120, 80);
        window.setColor(Qt::darkCyan);
        if (isMain)
            m_filter.setMainWindow(&window);
        // The spies are set up before show(), or the first initialisation could pass uncounted.
        QSignalSpy initialised(&window, &QQuickWindow::sceneGraphInitialized);
        QSignalSpy invalidated(&window, &QQuickWindow::sceneGraphInvalidated);
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Being exposed does not mean drawn. A swapped frame proves that there is a scene graph to
        // give back before the window is hidden.
        QTRY_VERIFY(swapped.count() > 0);
        QCOMPARE(initialised.count(), 1);
        window.hide();
        QTRY_COMPARE_WITH_TIMEOUT(invalidated.count(), released ? 1 : 0, released ? 5000 : 500);
        // A window starts out persistent in Qt, so false here shows that the filter changed it for
        // the secondary window.
        QCOMPARE(window.isPersistentSceneGraph(), !released);
        if (released) {
            // and it draws again when it comes back
            swapped.clear();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(swapped.count() > 0);
            // Two in all: one from the first show and one from building the scene graph anew.
            QCOMPARE(initialised.count(), 2);
        }
        // The window is a local of this method, so the filter must not keep its address into the
        // next row.
        m_filter.setMainWindow(nullptr);
    }

private:
    windowResources m_filter;
};

QTEST_MAIN(tst_windowresources)
#include "tst_windowresources.moc"
