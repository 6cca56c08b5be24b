#pragma once

// The borderless window shown while the program starts.

#include <QWidget>

namespace px3 {

class WelcomeForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 365;
    static constexpr int FormHeight = 292;

    explicit WelcomeForm(QWidget *parent = nullptr);

    // Centred on the desktop and modal to the whole application; returns at once.
    void showCentred();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace px3
