/*
 * Builds the 4-20 mA calculator as twelve vertical scroll bars in three grid rows, one bar per
 * digit, each with a label below it that shows its digit. Moving a bar refreshes only that bar's
 * label. The two results come from Timer1Timer, which the 200 ms timer calls and the constructor
 * calls once; it reads all twelve digits through digits() and passes them to convertFourToTwenty.
 * showResult turns a result red and shows its limit note when the conversion flags it. The bars
 * hold negated values, so digit() and setDigit() negate on the way out and in.
 */
#include "ConversionForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace px3 {

namespace {

// A bar move reaches the result labels only at the next tick of this interval, because
// valueChanged refreshes just the digit label.
constexpr int TickMs = 200;

// Every text carries both languages, Turkish first.
QString twoLines(const char *turkish, const char *english)
{
    // Read as UTF-8 because the Turkish texts carry non-ASCII letters; the newline makes the label
    // show the two languages on two lines.
    return QString::fromUtf8(turkish) + QLatin1Char('\n') + QString::fromUtf8(english);
}

// The label is owned by parent; for bold, a copy of the label's own font is changed, so other
// widgets keep their font.
QLabel *text(const QString &s, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(s, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

ConversionForm::ConversionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("_4_20mAConversionForm"));
    setWindowTitle(QStringLiteral("PX3; 4..20mA -> 0..10V Çevrim Hesaplayıcısı / Conversion Calculator"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text(twoLines("PX3 PLC/Smart Relay için Harici Şönt Direnç ile 4..20mA -> 0..10V Çevrim "
                                    "Hesaplayıcısı",
                                    "4..20mA -> 0..10V Conversion Calculator for PX3 PLC/Smart Relay with External "
                                    "Shunt Resistor"),
                           this, true));

    // One row of digit bars per quantity, each digit's label below its bar.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    layout->addLayout(grid);
    // Creates bar index and its digit label, puts the bar at (row, column) and the label one row
    // below, and stores both in m_bars and m_digits so digit() and showDigit() can reach them by
    // index.
    const auto digitColumn = [this, grid](int index, int row, int column) {
        const ConversionBar &range = ConversionBars[index];
        auto *bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(QStringLiteral("ScrollBar%1").arg(index + 1));
        // The bar runs from -maximum at the top to -minimum at the bottom, so
        // that up counts up.
        bar->setRange(-range.maximum, -range.minimum);
        // The start value is negated as well: an initial digit of 5 puts the bar at -5, which
        // digit() reads back as 5.
        bar->setValue(-range.initial);
        // A click on the track then moves one digit, the same as an arrow.
        bar->setPageStep(1);
        bar->setFixedHeight(60);
        auto *digit = new QLabel(this);
        digit->setObjectName(QStringLiteral("DigitLabel%1").arg(index + 1));
        digit->setAlignment(Qt::AlignCenter);
        QFont f = digit->font();
        f.setPointSizeF(f.pointSizeF() * 1.6);
        f.setBold(true);
        digit->setFont(f);
        digit->setMinimumWidth(22);
        m_bars[index] = bar;
        m_digits[index] = digit;
        grid->addWidget(bar, row, column, Qt::AlignHCenter);
        grid->addWidget(digit, row + 1, column);
        // Only the label is refreshed here; the results wait for the timer.
        connect(bar, &QScrollBar::valueChanged, this, [this, index] { showDigit(index); });
    };
    const auto caption = [this, grid](const QString &s, int row) {
        // The caption spans two grid rows, the bar row and the label row below it, in column 0.
        grid->addWidget(text(s, this), row, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    };

    caption(twoLines("Harici Şönt Direnç Değerini Girin:", "Enter Externel Shunt Resistor Value:"), 0);
    // Shunt value: bars 0..2 in columns 1..3, a comma in the label row of column 4, then bar 3 in
    // column 5, as in the nominal 500.0.
    for (int i = 0; i < 3; ++i)
        digitColumn(i, 0, 1 + i);
    grid->addWidget(text(QStringLiteral(","), this, true), 1, 4, Qt::AlignCenter);
    digitColumn(3, 0, 5);
    grid->addWidget(text(twoLines("Nominal Değer 500.0 Ohm", "Nominal Value 500.0 Ohms"), this), 0, 7, 2, 1);

    caption(twoLines("4mA Değerini Girin:", "Enter 4mA Value:"), 2);
    // 4 mA value: bars 4..7 in columns 1..4; bar 4 is shown through signDigitText.
    for (int i = 0; i < 4; ++i)
        digitColumn(4 + i, 2, 1 + i);
    grid->addWidget(text(twoLines("Örnek: -1..5 bar için; LCD Formatı #.# için -10, LCD Formatı #.## için -100",
                                  "Example: For -1..5 bar; for LCD Format #.#  -10, for LCD Format #.## -100"),
                         this),
                    2, 7, 2, 1);

    caption(twoLines("20mA Değerini Girin:", "Enter 20mA Value:"), 4);
    // 20 mA value: bars 8..11 in columns 1..4, with bar 8 shown through signDigitText like bar 4.
    for (int i = 0; i < 4; ++i)
        digitColumn(8 + i, 4, 1 + i);
    grid->addWidget(text(twoLines("Örnek: -1..5 bar için; LCD Formatı #.# için 50, LCD Formatı #.## için 500",
                                  "Example: For -1..5 bar; for LCD Format #.#  50, for LCD Format #.## 500"),
                         this),
                    4, 7, 2, 1);
    // Column 6 keeps a gap before the example notes in column 7, which takes all spare width.
    grid->setColumnMinimumWidth(6, 16);
    grid->setColumnStretch(7, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    layout->addWidget(text(twoLines("Hesaplanan değerleri \"0-10V Analog Girişler\" penceresine girin:",
                                    "Enter the calculated values in the \"0-10V Analog Inputs\" window:"),
                           this, true));

    auto *results = new QGridLayout;
    layout->addLayout(results);
    // Adds a caption, a bold right-aligned value and a red limit note in one row, and hands the
    // new labels back through the reference parameters so they land in the members.
    const auto resultRow = [this, results](const char *caption, int row, QLabel *&value, QLabel *&limit) {
        results->addWidget(text(QString::fromUtf8(caption), this), row, 0);
        value = text(QString(), this, true);
        value->setMinimumWidth(60);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        results->addWidget(value, row, 1);
        limit = text(QStringLiteral("Limit aşımı / Limit violation (-999...1000)"), this);
        limit->setStyleSheet(QStringLiteral("color: red"));
        results->addWidget(limit, row, 2);
    };
    resultRow("0V Çevrim Değeri   /   0V Reading Value:", 0, m_zeroVolt, m_zeroVoltLimit);
    resultRow("10V Çevrim Değeri / 10V Reading Value:", 1, m_tenVolt, m_tenVoltLimit);
    m_zeroVolt->setObjectName(QStringLiteral("ZeroVoltLabel"));
    m_tenVolt->setObjectName(QStringLiteral("TenVoltLabel"));
    results->setColumnStretch(3, 1);

    auto *close = new QPushButton(QStringLiteral("Kapat / Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Close accepts the dialog; the calculator changes nothing else.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    m_timer1.setInterval(TickMs);
    connect(&m_timer1, &QTimer::timeout, this, &ConversionForm::Timer1Timer);
    m_timer1.start();
    // Labels and results are filled before the first tick, so the window already has values when
    // it first shows.
    for (int i = 0; i < ConversionDigitCount; ++i)
        showDigit(i);
    Timer1Timer();
}

void ConversionForm::showEvent(QShowEvent *event)
{
    for (int i = 0; i < ConversionDigitCount; ++i)
        showDigit(i);
    // Both notes are hidden whenever the window shows; the next tick shows a note again if its
    // result is still out of range.
    m_zeroVoltLimit->hide();
    m_tenVoltLimit->hide();
    QDialog::showEvent(event);
}

// Undoes the negated range: a bar at -7 reads as 7.
int ConversionForm::digit(int index) const { return -m_bars[index]->value(); }

// A value outside the bar's range is clamped by the scroll bar to the nearer end.
void ConversionForm::setDigit(int index, int value) { m_bars[index]->setValue(-value); }

ConversionDigits ConversionForm::digits() const
{
    // Zero-initialised, then filled in bar order 0..11.
    ConversionDigits d{};
    for (int i = 0; i < ConversionDigitCount; ++i)
        d[i] = digit(i);
    return d;
}

void ConversionForm::showDigit(int index)
{
    // Bars 5 and 9 give the sign or the thousand.
    const int value = digit(index);
    // Bars 4 and 8 are the first digits of the 4 mA and 20 mA values, so their text comes from
    // signDigitText; every other bar shows its number.
    m_digits[index]->setText(index == 4 || index == 8 ? QString::fromLatin1(signDigitText(value))
                                                      : QString::number(value));
}

void ConversionForm::showResult(QLabel *value, QLabel *limit, int result, bool outOfRange)
{
    value->setText(QString::number(result));
    // An empty style sheet returns the value to the default colour once it is back in range.
    value->setStyleSheet(outOfRange ? QStringLiteral("color: red") : QString());
    limit->setVisible(outOfRange);
}

void ConversionForm::Timer1Timer()
{
    // Each tick recomputes both results from the bars alone; nothing carries over from the
    // previous tick.
    const ConversionResult r = convertFourToTwenty(digits());
    showResult(m_zeroVolt, m_zeroVoltLimit, r.zeroVolt, r.zeroVoltOutOfRange);
    showResult(m_tenVolt, m_tenVoltLimit, r.tenVolt, r.tenVoltOutOfRange);
}

} // namespace px3
