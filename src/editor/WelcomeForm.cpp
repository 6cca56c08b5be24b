/*
 * A fixed-size, frameless, application-modal splash widget that is painted entirely in paintEvent.
 * It draws a dark gradient with a border, the relay picture, and the product name split into a
 * title line and a version line.
 */
#include "WelcomeForm.h"

#include "Pictures.h"
#include "storage/Document.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace px3 {

WelcomeForm::WelcomeForm(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WelcomeForm"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(FormWidth, FormHeight);
}

void WelcomeForm::showCentred()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centres the form on the primary screen's full geometry. With no primary screen, the form
        // is shown wherever Qt places it.
        move(s.x() + s.width() / 2 - FormWidth / 2, s.y() + s.height() / 2 - FormHeight / 2);
    }
    show();
    raise();
}

void WelcomeForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(24, 52, 96));
    background.setColorAt(1, QColor(8, 20, 44));
    p.fillRect(rect(), background);
    p.setPen(QPen(QColor(90, 130, 190), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(1, 1, -1, -1));

    // The picture's rect is 260 x 180 at (52, 22); its centre x of 182 is half the form's 365
    // width, rounded down.
    paintProductPicture(p, QRectF(52, 22, 260, 180));

    QFont title = font();
    title.setPixelSize(20);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QString name = QString::fromUtf8(ProductName.data(), qsizetype(ProductName.size()));
    // Splits the name at the first " V": the text before it is the title, and the text after the
    // space is the version. When there is no " V", indexOf gives -1, and both left(-1) and mid(0)
    // return the whole name.
    const int versionAt = name.indexOf(QStringLiteral(" V"));
    p.drawText(QRect(0, 212, width(), 28), Qt::AlignCenter, name.left(versionAt));
    QFont version = font();
    version.setPixelSize(13);
    p.setFont(version);
    p.setPen(QColor(170, 200, 240));
    p.drawText(QRect(0, 242, width(), 20), Qt::AlignCenter, name.mid(versionAt + 1));
}

} // namespace px3
