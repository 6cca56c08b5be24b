// The drawing of the ladder grid: which picture each cell takes, and the
// colours that reach the screen, checked on rendered pixels.

#include "storage/FakeDialogs.h"

#include "editor/LadderDrawGrid.h"
#include "editor/LadderModel.h"
#include "editor/LadderPainter.h"
#include "model/Cp1254.h"
#include "storage/Document.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace px3;

namespace {

// Button-face colour handed to paintCell as the cell background; the pixel checks use it to tell
// untouched background from ink.
const QColor Face(240, 240, 240);

// A fixed 8-point sans-serif font keeps label rendering independent of the desktop's default font.
QFont gridFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

// One cell rendered alone on a 100 x 60 (or 30 x 60) image.
QImage renderCell(const Work &w, int column, int line, const CellState &state, qreal dpr = 1)
{
    // A column that reports a width of 0 is rendered 200 pixels wide.
    const int width = LadderModel::columnWidth(column) ? LadderModel::columnWidth(column) : 200;
    // The image is sized in device pixels while the painter works in logical ones, so a ratio of 2
    // turns a 100 x 60 cell into a 200 x 120 image.
    QImage image(QSize(width, 60) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // White never survives: the tests expect every untouched pixel to be Face, so paintCell must
    // cover the whole rectangle with the background.
    image.fill(Qt::white);
    QPainter p(&image);
    paintCell(p, QRect(0, 0, width, 60), describeCell(w, column, line, state), symbolSetOf(w.DiagramMode), Face,
              gridFont());
    p.end();
    return image;
}

// Counts only exact matches, so antialiased edge pixels in nearby shades are left out.
int countColour(const QImage &image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == rgb;
    return n;
}

// The picture is drawn at (margin, margin) on a transparent image larger than its box, so any ink
// that strays outside the box shows up as non-zero alpha.
QImage renderPicture(Picture picture, SymbolSet symbols, int margin)
{
    const QSize size = LadderPainter::pictureSize(picture.set);
    QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    LadderPainter::draw(p, QPointF(margin, margin), picture, symbols);
    p.end();
    return image;
}

} // namespace

class LadderPaintTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureChoice_data();
    void pictureChoice();
    void labelsAndComments();
    void editingColours();
    void simulationColours();
    void selectionColour();
    void everyPictureKeepsToItsBox();
    void symbolSetsChangeContactsAndCoilsOnly();
    void sharpAtHighDensity();
    void headerStaysPutWhenWidened();
    void powerStateFromASimulation();
};

void LadderPaintTest::pictureChoice_data()
{
    // Grid columns: 0 is the line number, odd columns 1 to 9 are contacts 1 to 5, even columns 2
    // to 10 are the links after them, 11 is the coil and 12 the comment.
    QTest::addColumn<int>("column"); // grid column
    QTest::addColumn<bool>("simulating");
    QTest::addColumn<int>("set"); // PictureSet, -1 for none
    QTest::addColumn<int>("index");

    // Line 1: DIn2 normally closed in contact 2, power on both sides, operand off.
    QTest::newRow("normally closed, powered, operand off") << 3 << true << int(PictureSet::NormallyClosed) << 6;
    QTest::newRow("normally closed, editing") << 3 << false << int(PictureSet::NormallyClosed) << 0;
    QTest::newRow("Link contact, powered") << 1 << true << int(PictureSet::LinkContact) << 2;
    QTest::newRow("Inverter, power at its left") << 5 << true << int(PictureSet::Inverter) << 2;
    QTest::newRow("Inverter, editing") << 5 << false << int(PictureSet::Inverter) << 0;
    QTest::newRow("rising edge, operand on, nothing passes") << 7 << true << int(PictureSet::RisingEdge) << 3;
    QTest::newRow("empty contact, editing") << 9 << false << int(PictureSet::EmptyContact) << 0;
    QTest::newRow("empty contact, simulating") << 9 << true << int(PictureSet::EmptyContact) << 1;
    // The expected link picture index follows the link code: the code itself when editing, code +
    // 12 when unpowered in simulation, and code + 24 when powered. Link 9 at column 6 is unpowered
    // because no power is set after contact 3.
    QTest::newRow("link 2, powered") << 4 << true << int(PictureSet::Link) << 2 + 24;
    QTest::newRow("link 9, unpowered") << 6 << true << int(PictureSet::Link) << 9 + 12;
    QTest::newRow("link 1, powered") << 2 << true << int(PictureSet::Link) << 1 + 24;
    QTest::newRow("link 0, editing") << 10 << false << int(PictureSet::Link) << 0;
    QTest::newRow("coil placed, editing") << 11 << false << int(PictureSet::Coil) << 1;
    QTest::newRow("coil powered") << 11 << true << int(PictureSet::Coil) << 3;
    QTest::newRow("comment") << 12 << true << -1 << 0;
}

void LadderPaintTest::pictureChoice()
{
    QFETCH(int, column);
    QFETCH(bool, simulating);
    QFETCH(int, set);
    QFETCH(int, index);

    Work w;
    LadderDiagram &l = w.ladder;
    // This builds the line-1 circuit the rows describe; each SetLink sets the link that follows
    // the contact with the same number.
    l.SetContact(1, 1, Kind::Link, 0);
    l.SetLink(1, 1, 1);
    l.SetContact(2, 1, Kind::DIn, 2);
    l.NormallyClosedClick(2, 1);
    l.SetLink(2, 1, 2);
    l.SetContact(3, 1, Kind::Inverter, 0);
    l.SetLink(3, 1, 9);
    l.SetContact(4, 1, Kind::Aux, 7);
    l.RisingEdgeClick(4, 1);
    l.SetCoil(1, Kind::DQ, 1);
    // P(c, n) is the power after contact c on line n, with c = 0 the left rail, and S(c, n) is
    // contact c's operand. Here power reaches contacts 1 and 2 and the coil input, P(3) and P(4)
    // stay off, and only contact 4's operand is on.
    LadderPowerState power;
    power.setP(0, 1, true);
    power.setP(1, 1, true);
    power.setP(2, 1, true);
    power.setP(5, 1, true);
    power.setS(4, 1, true);

    // Only the simulating flag varies between rows; the second field, the selection, stays off.
    const CellContent cell = describeCell(w, column, 1, {simulating, false, &power});
    if (set < 0) {
        QVERIFY(!cell.picture);
        return;
    }
    QVERIFY(cell.picture);
    QCOMPARE(int(cell.picture->set), set);
    QCOMPARE(cell.picture->index, index);
}

void LadderPaintTest::labelsAndComments()
{
    Work w;
    LadderDiagram &l = w.ladder;
    // The flag and key lists are indexed from zero, so Sys 7 reads systemFlags[6] and KeyFlt 2
    // reads keys[1]. A ladder comment appears only when its shown flag is set, and keys[1] lacks
    // it.
    l.SetContact(1, 1, Kind::Sys, 7);
    l.SetContact(2, 1, Kind::Link, 0);
    l.SetContact(3, 1, Kind::Inverter, 0);
    l.SetContact(4, 1, Kind::KeyFlt, 2);
    l.SetCoil(1, Kind::SmAIn, 7);
    // The comment is stored in code page 1254, and describeCell must give it back as the same text
    // in a QString.
    l.comment(1).setText(utf8ToCp1254("Çıkış notu"));
    w.systemFlags[6].setLadderComment(utf8ToCp1254("Saat hatası"));
    w.systemFlags[6].setLadderCommentShown(1);
    w.keys[1].setLadderComment("hidden");
    w.stateMachines.inputs(MachineA).setLadderComment(7, "in 3");
    w.stateMachines.inputs(MachineA).setLadderCommentShown(7, 1);

    const CellContent sys = describeCell(w, 1, 1, {});
    QCOMPARE(sys.label, QStringLiteral("ErrRTC"));
    QCOMPARE(sys.labelAt, QPoint(0, 3));
    QCOMPARE(sys.ladderComment, QStringLiteral("Saat hatası"));
    QCOMPARE(sys.ladderCommentAt, QPoint(0, 45));
    QVERIFY2(describeCell(w, 3, 1, {}).label.isEmpty(), "a Link contact has no label");
    QVERIFY2(describeCell(w, 5, 1, {}).label.isEmpty(), "an Inverter's label is empty");
    const CellContent key = describeCell(w, 7, 1, {});
    QCOMPARE(key.label, QStringLiteral("KeyFlt2"));
    QVERIFY2(key.ladderComment.isEmpty(), "LC flag off");

    const CellContent coil = describeCell(w, 11, 1, {});
    QCOMPARE(coil.label, QStringLiteral("SmAIn3"));
    QCOMPARE(coil.labelAt, QPoint(1, 3));
    QCOMPARE(coil.ladderComment, QStringLiteral("in 3"));
    // The state-machine input takes StateMachineCoilType 0, while the SmBIn row below expects 1
    // for type 0, so this icon follows the kind rather than the stored type.
    QCOMPARE(coil.icon, (Picture{PictureSet::StateMachineCoilType, 0}));
    QCOMPARE(coil.iconAt, QPoint(65, 10));

    const CellContent comment = describeCell(w, 12, 1, {});
    QCOMPARE(comment.text, QStringLiteral("Çıkış notu"));
    QCOMPARE(comment.textAt, QPoint(2, 22));
    // Column 0 shows the line number itself, whatever the work holds.
    QCOMPARE(describeCell(w, 0, 17, {}).text, QStringLiteral("17"));

    // Coil-type icons by kind.
    const struct
    {
        std::int32_t kind, type;
        Picture icon;
    } icons[] = {
        {Kind::DQ, 5, {PictureSet::DiscreteCoilType, 5}},    {Kind::Aux, 0, {PictureSet::DiscreteCoilType, 0}},
        {Kind::Tmr, 2, {PictureSet::TimerCoilType, 2}},      {Kind::Cnt, 1, {PictureSet::CounterCoilType, 1}},
        {Kind::Scr, 1, {PictureSet::ScreenCoilType, 1}},     {Kind::SmBIn, 0, {PictureSet::StateMachineCoilType, 1}},
        {Kind::TmrTick, 0, {PictureSet::ScreenCoilType, 1}},
    };
    for (const auto &c : icons) {
        l.SetCoil(2, c.kind, 1);
        l.SetCoilType(2, c.kind, c.type);
        QCOMPARE(describeCell(w, 11, 2, {}).icon, std::optional<Picture>(c.icon));
    }
    // Once the coil is deleted, the cell has neither an icon nor a label.
    l.DeleteCoil(2);
    QVERIFY(!describeCell(w, 11, 2, {}).icon);
    QVERIFY(describeCell(w, 11, 2, {}).label.isEmpty());
}

void LadderPaintTest::editingColours()
{
    Work w;
    w.ladder.SetContact(1, 2, Kind::DIn, 1);
    w.ladder.SetLink(1, 2, 1);
    w.ladder.SetCoil(2, Kind::DQ, 1);

    // An empty work: grey placeholders and a grey rail, a light grey dotted cross, nothing black.
    const QImage empty = renderCell(w, 1, 1, {});
    // More than 40 grey pixels is a loose lower bound: it shows the placeholder was drawn without
    // depending on its exact shape.
    QVERIFY(countColour(empty, LadderColor::Grey) > 40);
    QCOMPARE(countColour(empty, LadderColor::Black), 0);
    const QImage link0 = renderCell(w, 2, 1, {});
    QVERIFY(countColour(link0, LadderColor::LightGrey) > 10);
    QCOMPARE(countColour(link0, LadderColor::Black), 0);
    const QImage emptyCoil = renderCell(w, 11, 1, {});
    // x = 98 lies on the coil's rail near the cell's right edge, and it is checked near the top
    // and near the bottom.
    QCOMPARE(emptyCoil.pixel(98, 5), LadderColor::Grey);
    QCOMPARE(emptyCoil.pixel(98, 55), LadderColor::Grey);
    QCOMPARE(countColour(emptyCoil, LadderColor::Black), 0);

    // Placed symbols are black; the coil keeps its grey rail.
    const QImage contact = renderCell(w, 1, 2, {});
    // Rows 29 and 30 carry the horizontal wire at both ends and (38, 40) lies on the symbol; all
    // three are black once a contact is placed.
    QCOMPARE(contact.pixel(10, 29), LadderColor::Black);
    QCOMPARE(contact.pixel(90, 30), LadderColor::Black);
    QCOMPARE(contact.pixel(38, 40), LadderColor::Black);
    // Rows 17 to 59 of a placed contact hold no grey, so the placeholder is gone from the symbol
    // area.
    QCOMPARE(countColour(contact.copy(0, 17, 100, 43), LadderColor::Grey), 0);
    QCOMPARE(renderCell(w, 2, 2, {}).pixel(5, 29), LadderColor::Black);
    const QImage coil = renderCell(w, 11, 2, {});
    QCOMPARE(coil.pixel(10, 30), LadderColor::Black);
    QCOMPARE(coil.pixel(98, 30), LadderColor::Grey);
    // The cell is not selected, so its lower-left corner shows the face colour.
    QCOMPARE(contact.pixel(2, 50), Face.rgb());
}

void LadderPaintTest::simulationColours()
{
    Work w;
    LadderDiagram &l = w.ladder;
    l.SetContact(1, 1, Kind::DIn, 1);
    l.NormallyClosedClick(1, 1);
    l.SetLink(1, 1, 1);
    l.SetCoil(1, Kind::DQ, 1);
    l.SetContact(1, 2, Kind::DIn, 2);
    l.SetLink(1, 2, 1);
    l.SetCoil(2, Kind::DQ, 2);
    LadderPowerState power;
    for (int c = 0; c <= 5; ++c)
        power.setP(c, 1, true);
    power.setP(0, 2, true); // line 2: DIn2 is on but the contact is open
    power.setS(1, 2, true);
    const CellState sim{true, true, &power};

    const QImage passing = renderCell(w, 1, 1, sim);
    QCOMPARE(passing.pixel(10, 29), LadderColor::Red);
    QCOMPARE(passing.pixel(90, 30), LadderColor::Red);
    QCOMPARE(countColour(passing, LadderColor::Blue), 0);
    // no selection colour while simulating
    QCOMPARE(passing.pixel(2, 50), Face.rgb());

    const QImage blocking = renderCell(w, 1, 2, sim);
    // power at the left
    QCOMPARE(blocking.pixel(10, 29), LadderColor::Red);
    // none at the right
    QCOMPARE(blocking.pixel(90, 30), LadderColor::Blue);
    // operand on, contact passes nothing
    QCOMPARE(blocking.pixel(38, 40), LadderColor::Amber);

    QCOMPARE(renderCell(w, 2, 1, sim).pixel(5, 29), LadderColor::Red);
    QCOMPARE(renderCell(w, 2, 2, sim).pixel(5, 29), LadderColor::Blue);
    QCOMPARE(renderCell(w, 11, 1, sim).pixel(10, 30), LadderColor::Red);
    QCOMPARE(renderCell(w, 11, 2, sim).pixel(10, 30), LadderColor::Blue);
    QCOMPARE(renderCell(w, 11, 2, sim).pixel(98, 30), LadderColor::Grey);

    // Empty cells draw nothing but the coil's rail.
    const QImage emptyContact = renderCell(w, 3, 1, sim);
    QCOMPARE(countColour(emptyContact, Face.rgb()), emptyContact.width() * emptyContact.height());
    const QImage emptyLink = renderCell(w, 4, 1, sim);
    QCOMPARE(countColour(emptyLink, Face.rgb()), emptyLink.width() * emptyLink.height());
    const QImage emptyCoil = renderCell(w, 11, 3, sim);
    // The sum equals 100 x 60 only when the coil column is 100 pixels wide and no colour other
    // than face and rail grey appears.
    QCOMPARE(countColour(emptyCoil, Face.rgb()) + countColour(emptyCoil, LadderColor::Grey), 100 * 60);
}

void LadderPaintTest::selectionColour()
{
    // Unlike the single-cell checks, this paints a whole LadderDrawGrid, so highlighting comes
    // from the grid's current cell and selection model.
    FakeDialogs dialogs;
    Document document(dialogs);
    LadderModel model(document);
    LadderDrawGrid grid(&model, dialogs);
    grid.resize(1200, 400);
    grid.setColumnWidth(LadderModel::Comment, 300);
    document.work().ladder.comment(2).setText("note");

    // GridCell holds the column and then the line, with lines counted from 1 and model rows from
    // 0, hence row - 1. The viewport is grabbed whole and then cropped to the cell.
    auto grabCell = [&](GridCell cell) {
        grid.setCurrentCell(cell);
        const QImage all = grid.viewport()->grab().toImage();
        return all.copy(grid.visualRect(model.index(cell.row - 1, cell.column)));
    };
    const QImage contact = grabCell({3, 2});
    QCOMPARE(contact.pixel(2, 50), LadderColor::Yellow);
    const QImage link = grabCell({4, 2});
    QCOMPARE(link.pixel(2, 50), LadderColor::Yellow);
    // The comment column is never highlighted and keeps the palette's button colour instead.
    const QImage comment = grabCell({12, 2});
    QCOMPARE(countColour(comment, LadderColor::Yellow), 0);
    QCOMPARE(comment.pixel(2, 50), grid.palette().color(QPalette::Button).rgb());

    // A block is yellow all over; line numbers are silver.
    grid.setCurrentCell({1, 1});
    grid.selectionModel()->select(QItemSelection(model.index(0, 1), model.index(1, 3)),
                                  QItemSelectionModel::ClearAndSelect);
    const QImage all = grid.viewport()->grab().toImage();
    for (const QPoint &cell : {QPoint(1, 0), QPoint(3, 1), QPoint(2, 1)})
        QCOMPARE(all.pixel(grid.visualRect(model.index(cell.y(), cell.x())).topLeft() + QPoint(2, 50)),
                 LadderColor::Yellow);
    QCOMPARE(all.pixel(grid.visualRect(model.index(1, 5)).topLeft() + QPoint(2, 50)),
             grid.palette().color(QPalette::Button).rgb());
    // (2, 2) of the line-number cell on the second line.
    QCOMPARE(all.pixel(grid.visualRect(model.index(1, 0)).topLeft() + QPoint(2, 2)), LadderColor::Silver);

    // Simulation turns highlighting off, even for the current cell.
    grid.setSimulating(true);
    const QImage simulating = grabCell({3, 2});
    QCOMPARE(countColour(simulating, LadderColor::Yellow), 0);
}

void LadderPaintTest::everyPictureKeepsToItsBox()
{
    const int margin = 8;
    // The loop relies on PictureSet running contiguously from NormallyOpen to
    // StateMachineCoilType.
    for (int s = int(PictureSet::NormallyOpen); s <= int(PictureSet::StateMachineCoilType); ++s) {
        const auto set = PictureSet(s);
        for (int i = 0; i < LadderPainter::pictureCount(set); ++i) {
            for (const SymbolSet symbols : {SymbolSet::Ladder, SymbolSet::Electrical}) {
                const QImage image = renderPicture({set, i}, symbols, margin);
                const QRect box(QPoint(margin, margin), LadderPainter::pictureSize(set));
                int inside = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        // Transparent pixels are skipped, and every inked pixel must fall inside
                        // the picture's box; the message names the set, the picture and the
                        // position of the first stray pixel.
                        if (qAlpha(image.pixel(x, y)) == 0)
                            continue;
                        QVERIFY2(box.contains(x, y),
                                 qPrintable(QStringLiteral("set %1 picture %2 at %3,%4").arg(s).arg(i).arg(x).arg(y)));
                        ++inside;
                    }
                // Only these pictures are empty: the empty contact and the
                // no-connection link in simulation.
                const bool blank
                    = (set == PictureSet::EmptyContact && i == 1) || (set == PictureSet::Link && (i == 12 || i == 24));
                QVERIFY2((inside == 0) == blank, qPrintable(QStringLiteral("set %1 picture %2").arg(s).arg(i)));
            }
        }
    }
    // Every link shape has its arms at the edges the code names.
    for (int code = 1; code < LinkCodeCount; ++code) {
        const QImage image = renderPicture({PictureSet::Link, code}, SymbolSet::Ladder, 0);
        const LinkArms arms = linkArms(code);
        QCOMPARE(qAlpha(image.pixel(0, 29)) != 0, arms.left);
        QCOMPARE(qAlpha(image.pixel(29, 29)) != 0, arms.right);
        QCOMPARE(qAlpha(image.pixel(14, 0)) != 0, arms.up);
        QCOMPARE(qAlpha(image.pixel(14, 59)) != 0, arms.down);
    }
}

void LadderPaintTest::symbolSetsChangeContactsAndCoilsOnly()
{
    // Images compare pixel for pixel, so any difference between the two symbol sets counts.
    auto same = [](Picture p) {
        return renderPicture(p, SymbolSet::Ladder, 0) == renderPicture(p, SymbolSet::Electrical, 0);
    };
    for (const PictureSet set : {PictureSet::NormallyOpen, PictureSet::NormallyClosed, PictureSet::RisingEdge,
                                 PictureSet::FallingEdge, PictureSet::Inverter})
        QVERIFY2(!same({set, 0}), qPrintable(QString::number(int(set))));
    // Coil pictures 0 to 3 change with the symbol set; index 4, the link contact, the empty
    // contact and every link picture do not.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!same({PictureSet::Coil, i}));
    QVERIFY2(same({PictureSet::Coil, 4}), "the bare rail");
    QVERIFY(same({PictureSet::LinkContact, 0}));
    QVERIFY(same({PictureSet::EmptyContact, 0}));
    // All 36 link pictures, across editing, unpowered and powered, are the same in both sets.
    for (int i = 0; i < 36; ++i)
        QVERIFY(same({PictureSet::Link, i}));
    // The four contact symbols differ from one another in each set.
    for (const SymbolSet symbols : {SymbolSet::Ladder, SymbolSet::Electrical}) {
        const QImage no = renderPicture({PictureSet::NormallyOpen, 0}, symbols, 0);
        for (const PictureSet set : {PictureSet::NormallyClosed, PictureSet::RisingEdge, PictureSet::FallingEdge})
            QVERIFY(renderPicture({set, 0}, symbols, 0) != no);
    }
}

void LadderPaintTest::sharpAtHighDensity()
{
    // Drawn at twice the density the wire is twice as thick and still solid:
    // vectors, not a scaled bitmap.
    Work w;
    w.ladder.SetContact(1, 1, Kind::DIn, 1);
    const QImage image = renderCell(w, 1, 1, {}, 2.0);
    QCOMPARE(image.size(), QSize(200, 120));
    // At ratio 2 the logical wire rows 29 and 30 become device rows 58 to 61, with the face colour
    // just outside them at rows 57 and 62.
    for (int y = 58; y <= 61; ++y)
        QCOMPARE(image.pixel(20, y), LadderColor::Black);
    QCOMPARE(image.pixel(20, 57), Face.rgb());
    QCOMPARE(image.pixel(20, 62), Face.rgb());
}

void LadderPaintTest::headerStaysPutWhenWidened()
{
    FakeDialogs dialogs;
    Document document(dialogs);
    LadderModel model(document);
    LadderDrawGrid grid(&model, dialogs);
    // A new document shows Turkish headers. Clearing LanguageFlag switches them to English on the
    // next headerData call, with no model reset needed.
    QCOMPARE(model.headerData(LadderModel::Coil, Qt::Horizontal).toString(), QStringLiteral("Çıkış"));
    QCOMPARE(model.headerData(LadderModel::Comment, Qt::Horizontal).toString(), QStringLiteral("Notlar"));
    QCOMPARE(model.headerData(LadderModel::Contact5, Qt::Horizontal).toString(), QStringLiteral("Kontak5"));
    document.work().LanguageFlag = 0;
    QCOMPARE(model.headerData(LadderModel::Coil, Qt::Horizontal).toString(), QStringLiteral("Coil"));
    QCOMPARE(model.headerData(LadderModel::LineNumber, Qt::Horizontal).toString(), QStringLiteral("No"));

    // The first inked column of the comment title, for two comment widths.
    auto titleLeft = [&](int width) {
        // The grid is sized to the fixed columns plus the comment width and 40 spare pixels, so
        // the whole comment section fits.
        grid.resize(LadderModel::FixedColumnsWidth + width + 40, 300);
        grid.setColumnWidth(LadderModel::Comment, width);
        const QImage header = grid.horizontalHeader()->grab().toImage();
        const int left = grid.horizontalHeader()->sectionPosition(LadderModel::Comment);
        // Columns are scanned in the outer loop, so the result is the leftmost pixel darker than
        // grey 100, as an offset from the section's left edge; -1 means no text was found.
        for (int x = left; x < header.width(); ++x)
            for (int y = 0; y < header.height(); ++y)
                if (qGray(header.pixel(x, y)) < 100)
                    return x - left;
        return -1;
    };
    const int narrow = titleLeft(250);
    QVERIFY(narrow > 0);
    // Equal offsets at 250 and 700 pixels show that the title is placed against a fixed width
    // rather than the section's actual width.
    QCOMPARE(titleLeft(700), narrow);
    QVERIFY2(narrow < 186 / 2, "centred on the nominal width");
}

void LadderPaintTest::powerStateFromASimulation()
{
    // Reports power after column c on line n when (c + n) is odd, and the
    // operand of (c, n) when n is a multiple of c.
    struct Simulation
    {
        // For example, power(2, 255) is 1, operandState(3, 255) is 1 and operandState(2, 255) is
        // 0.
        std::uint8_t power(int c, int n) const { return (c + n) % 2; }
        std::uint8_t operandState(int c, int n) const { return n % c == 0; }
    } sim;
    const LadderPowerState state = powerStateOf(sim);
    for (const int n : {1, 2, 255, 256})
        for (int c = 0; c <= ContactColumns; ++c) {
            QCOMPARE(state.P(c, n), (c + n) % 2);
            // The operand is checked only for c > 0: column 0 is the rail, and n % 0 would divide
            // by zero.
            if (c > 0)
                QCOMPARE(state.S(c, n), int(n % c == 0));
        }
    QCOMPARE(state.P(6, 1), 0);
    QCOMPARE(state.S(0, 1), 0);
    QCOMPARE(state.P(1, 0), 0);
}

// Returns QTest's status for this object, zero only when every slot passes.
int runLadderPaintTest(int argc, char **argv)
{
    LadderPaintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LadderPaintTest.moc"
