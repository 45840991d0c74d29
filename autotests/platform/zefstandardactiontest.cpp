// SPDX-FileCopyrightText: 2026 ZefIconThemes developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zeftestenvironment.h"

#include <zefstandardaction.h>

#include <QAction>
#include <QApplication>
#include <QWidget>

// Checks ZefStandardAction::create() from both sides: a known identifier gives a working action
// that belongs to the given parent, an unknown one gives null and a warning. Each slot builds its
// own owner on the stack, which deletes its actions at the end, so no slot depends on another.
class ZefStandardActionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void find()
    {
        QObject owner;
        QAction *action = ZefStandardAction::create(ZefStandardAction::Find, &owner);
        QVERIFY(action);
        QCOMPARE(action->parent(), &owner);
        QCOMPARE(action->text(), QStringLiteral("&Find…"));
        QCOMPARE(action->shortcuts(), QKeySequence::keyBindings(QKeySequence::Find));
        // The comparison above would also hold for two empty lists.
        QVERIFY(!action->shortcut().isEmpty());
    }

    void unknownIdentifier()
    {
        // Set before the call; QtTest fails the slot if this exact warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "Unknown standard action: 4");
        QObject owner;
        QVERIFY(!ZefStandardAction::create(ZefStandardAction::StandardAction(4), &owner));
        QVERIFY(owner.children().isEmpty());
    }

    void shortcutTriggers()
    {
        QWidget window;
        QAction *action = ZefStandardAction::create(ZefStandardAction::Find, &window);
        // Being the action's parent does not make the window listen for its shortcut; adding the
        // action does.
        window.addAction(action);
        QSignalSpy triggered(action, &QAction::triggered);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, action->shortcut());
        QCOMPARE(triggered.count(), 1);
    }
};

ZEF_TEST_WIDGETS_MAIN(ZefStandardActionTest)

#include "zefstandardactiontest.moc"
