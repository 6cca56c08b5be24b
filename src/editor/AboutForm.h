#pragma once

// The About window, in the language of the open work.

#include "model/Operands.h"

#include <QDialog>

namespace px3 {

class AboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit AboutForm(Language lang, QWidget *parent = nullptr);
};

} // namespace px3
