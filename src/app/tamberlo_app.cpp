#include "app/tamberlo_app.h"

#include <QLabel>
#include <QVBoxLayout>

TamberloApp::TamberloApp(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Tamberlo"), this);
    title->setObjectName(QStringLiteral("rootTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(28);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
}
