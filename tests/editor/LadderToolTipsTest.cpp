// Tooltips of the ladder grid's cells (operand, kind, mode or coil type, and
// the operand's ladder comment, shown on the diagram or not), of the link
// menu's pictures and of the coil-type entries, in both languages.

#include "editor/ColumnMenu.h"
#include "editor/LadderMenus.h"
#include "editor/LadderModel.h"
#include "editor/MainWindow.h"
#include "model/Work.h"

#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

using namespace px3;

// Two checks on tooltip text: one for the ladder model's cells, one for the link menu and the
// coil-type entries; each builds its own main window with the welcome screen skipped.
class LadderToolTipsTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsNameOperandModeAndComment()
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        Work &work = w.document().work();
        LadderDiagram &d = work.ladder;
        d.SetContact(2, 1, Kind::DIn, 5);
        d.contact(2, 1).mode = NormallyClosed;
        d.SetLink(1, 1, 1);
        d.SetCoil(1, Kind::Aux, 3);
        d.SetCoilType(1, Kind::Aux, 2);
        work.discreteInputs[4].setLadderComment("Pompa"); // not shown on the diagram: the tooltip tells it
        work.discreteInputs[4].setLadderCommentShown(0);
        // The diagram was changed directly, so the model is refreshed before its data is read.
        w.ladderModel()->refresh();
        const LadderModel &m = *w.ladderModel();
        const auto tip = [&m](int column) { return m.data(m.index(0, column), Qt::ToolTipRole); };

        const struct
        {
            Language lang;
            QString contact, link, coilStart;
        } cases[] = {
            {Language::English, QStringLiteral("DIn5 \u2014 Discrete Input, normally closed\nLadder comment: Pompa"),
             QStringLiteral("Link: left, right"), QStringLiteral("Aux3 \u2014 Auxiliary Relay\nSET, latch: ")},
            {Language::Turkish, QStringLiteral("DIn5 \u2014 Sayısal Giriş, normalde kapalı\nMerdiven notu: Pompa"),
             QStringLiteral("Bağlantı: sol, sağ"), QStringLiteral("Aux3 \u2014 Yardımcı Röle\nSET, seviye: ")},
        };
        for (const auto &c : cases) {
            // Only the work's flag changes between the two passes, with no refresh, so the model
            // must pick the language up on each read: 0 gives English, 1 Turkish.
            work.LanguageFlag = c.lang == Language::English ? 0 : 1;
            QCOMPARE(tip(LadderModel::Contact2).toString(), c.contact);
            QCOMPARE(tip(LadderModel::Link1).toString(), c.link);
            // Only the start is fixed; the rest of the coil text is not compared, and a mismatch
            // prints the whole tooltip.
            QVERIFY2(tip(LadderModel::Coil).toString().startsWith(c.coilStart), qPrintable(tip(LadderModel::Coil).toString()));
        }
        // Nothing to tell about an empty cell or no link.
        QVERIFY(!tip(LadderModel::Contact4).isValid());
        QVERIFY(!tip(LadderModel::Link4).isValid());
        QVERIFY(!m.data(m.index(1, LadderModel::Coil), Qt::ToolTipRole).isValid());
    }

    void menusExplainPicturesAndCoilTypes()
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        LadderMenus &menus = *w.ladderGrid()->menus();
        for (const Language lang : {Language::English, Language::Turkish}) {
            menus.UpdateLanguage(lang);
            QSet<QString> linkTips;
            for (QAction *a : menus.linkMenu()->actions())
                linkTips << a->toolTip();
            // The set drops equal texts, so this count holds only if the tooltips differ from each
            // other.
            QCOMPARE(linkTips.size(), LinkCodeCount); // every picture its own
            QVERIFY(menus.linkMenu()->toolTipsVisible());
        }
        menus.UpdateLanguage(Language::English);
        auto *aux = menus.coilMenu()->findChild<ColumnMenu *>(QStringLiteral("Aux__CoilMenu"));
        QVERIFY(aux);
        QAction *toggle = aux->findChild<QAction *>(QStringLiteral("Aux__CoilType2"));
        QVERIFY(toggle);
        QVERIFY2(toggle->toolTip().startsWith(QStringLiteral("Toggle, pulse: ")), qPrintable(toggle->toolTip()));
        // The same action is checked again: switching language rewrites its tooltip in place.
        menus.UpdateLanguage(Language::Turkish);
        QVERIFY2(toggle->toolTip().startsWith(QStringLiteral("Evirme, tetik: ")), qPrintable(toggle->toolTip()));

        // Hovering the entry in the column menu shows it.
        aux->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(aux));
        QWidget *grid = aux->entryWidget();
        const QPoint at = aux->entryRect(toggle).center();
        // A ToolTip help event at the entry's centre, in the entry widget's coordinates, stands in
        // for the mouse resting there; QTRY_COMPARE waits while the tooltip comes up.
        QHelpEvent help(QEvent::ToolTip, at, grid->mapToGlobal(at));
        QApplication::sendEvent(grid, &help);
        QTRY_COMPARE(QToolTip::text(), toggle->toolTip());
        aux->hide();
        QToolTip::hideText();
    }
};

// Runs every test slot through QTest with the given arguments and returns the result, 0 when all
// pass.
int runLadderToolTipsTest(int argc, char **argv)
{
    LadderToolTipsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LadderToolTipsTest.moc"
