#pragma once

// The 4-20 mA calculator: twelve digit bars set the shunt resistor and the
// values a sensor stands for at 4 mA and at 20 mA; every 200 ms the window
// works out the "0V Reading Value" and "10V Reading Value" to enter for a
// 0-10 V analog input, in red with a note when the input cannot take them.
// It reads and writes nothing of the work.

#include "device/Conversion.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QLabel;
class QScrollBar;

namespace px3 {

class ConversionForm : public QDialog
{
    Q_OBJECT

public:
    explicit ConversionForm(QWidget *parent = nullptr);

    // Recomputes the results from the bars (the timer's work).
    void Timer1Timer();

    // Digits 0..11 (bars 1..12), as the bars show them.
    int digit(int index) const;
    void setDigit(int index, int value);
    QScrollBar *digitBar(int index) const { return m_bars[index]; }
    QLabel *digitLabel(int index) const { return m_digits[index]; }
    QLabel *zeroVoltLabel() const { return m_zeroVolt; }
    QLabel *tenVoltLabel() const { return m_tenVolt; }
    QLabel *zeroVoltLimitLabel() const { return m_zeroVoltLimit; }
    QLabel *tenVoltLimitLabel() const { return m_tenVoltLimit; }
    QTimer &timer1() { return m_timer1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ConversionDigits digits() const;
    void showDigit(int index);
    void showResult(QLabel *value, QLabel *limit, int result, bool outOfRange);

    std::array<QScrollBar *, ConversionDigitCount> m_bars{};
    std::array<QLabel *, ConversionDigitCount> m_digits{};
    QLabel *m_zeroVolt = nullptr;
    QLabel *m_tenVolt = nullptr;
    QLabel *m_zeroVoltLimit = nullptr;
    QLabel *m_tenVoltLimit = nullptr;
    QTimer m_timer1;
};

} // namespace px3
