/*
 * Builds the About dialog in English or Turkish: a painted product picture beside the product
 * name, a selectable address label and a dimmed, wrapped disclaimer, above an OK button that
 * accepts the dialog. The dialog and its widgets carry object names, and the dialog's own name
 * differs by language.
 */
#include "AboutForm.h"

#include "Pictures.h"
#include "storage/Document.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace px3 {

namespace {

// A fixed 200 by 150 widget that paints the product picture over its whole area on every paint
// event.
class ProductPicture : public QWidget
{
public:
    explicit ProductPicture(QWidget *parent) : QWidget(parent) { setFixedSize(200, 150); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintProductPicture(p, QRectF(rect()));
    }
};

// UTF-8 texts for one language, turned into QString where they are used.
struct AboutTexts
{
    const char *title;
    const char *disclaimer;
    const char *ok;
};

constexpr AboutTexts English = {
    "About",
    "This program is provided as is, without warranty of any kind. Test every program on the device "
    "before putting the installation into service.",
    "OK",
};

constexpr AboutTexts Turkish = {
    "Hakkında",
    "Bu program olduğu gibi, hiçbir garanti verilmeden sunulmaktadır. Her programı, tesisi devreye "
    "almadan önce cihaz üzerinde deneyiniz.",
    "Tamam",
};

} // namespace

AboutForm::AboutForm(Language lang, QWidget *parent) : QDialog(parent)
{
    // Any language other than English gets the Turkish texts.
    const AboutTexts &texts = lang == Language::English ? English : Turkish;
    setObjectName(lang == Language::English ? QStringLiteral("AboutBoxEn") : QStringLiteral("AboutBoxTr"));
    setWindowTitle(QString::fromUtf8(texts.title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *name = new QLabel(QString::fromUtf8(ProductName.data(), qsizetype(ProductName.size())), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont bold = name->font();
    bold.setBold(true);
    // The name is shown bold at 1.25 times the label's default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    name->setFont(bold);

    auto *address = new QLabel(QStringLiteral("px3-editor project\nhttps://px3-editor.org"), this);
    address->setObjectName(QStringLiteral("AddressLabel"));
    // Only mouse selection is enabled on this label.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *disclaimer = new QLabel(QString::fromUtf8(texts.disclaimer), this);
    disclaimer->setObjectName(QStringLiteral("DisclaimerLabel"));
    disclaimer->setWordWrap(true);
    // A fixed width with word wrap lets the disclaimer's height follow the length of its text.
    disclaimer->setFixedWidth(300);
    QPalette dim = disclaimer->palette();
    dim.setColor(QPalette::WindowText, QColor(96, 96, 96));
    disclaimer->setPalette(dim);

    auto *text = new QVBoxLayout;
    text->addWidget(name);
    text->addSpacing(8);
    text->addWidget(address);
    text->addSpacing(12);
    text->addWidget(disclaimer);
    text->addStretch();

    auto *top = new QHBoxLayout;
    // The picture stays at the top when the text column is taller.
    top->addWidget(new ProductPicture(this), 0, Qt::AlignTop);
    top->addSpacing(16);
    top->addLayout(text);

    auto *ok = new QPushButton(QString::fromUtf8(texts.ok), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace px3
