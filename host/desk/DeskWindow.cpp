#include "DeskWindow.h"

#include "DeskLink.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CDeskWindow::CDeskWindow(const QString& socketName, QWidget* parent)
    : QWidget(parent), m_strSocket(socketName), m_pEditCardNo(new QLineEdit(QStringLiteral("12345"), this)),
      m_pLabelResult(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Doorward desk"));
    m_pEditCardNo->setObjectName(QStringLiteral("m_pEditCardNo"));
    m_pEditCardNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), m_pEditCardNo));
    auto* card = new QPushButton(QStringLiteral("Present the card"), this);
    card->setObjectName(QStringLiteral("m_pBtnCard"));
    auto* finger = new QPushButton(QStringLiteral("Present a finger"), this);
    finger->setObjectName(QStringLiteral("m_pBtnFinger"));
    auto* idCard = new QPushButton(QStringLiteral("Present an ID card"), this);
    idCard->setObjectName(QStringLiteral("m_pBtnIDCard"));
    // The face camera of the desk computer, plugged in and out while a dialog is open.
    auto* camera = new QCheckBox(QStringLiteral("Face camera plugged in"), this);
    camera->setObjectName(QStringLiteral("m_pCheckCamera"));
    m_pLabelResult->setObjectName(QStringLiteral("m_pLabelResult"));
    m_pLabelResult->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Card number:"), m_pEditCardNo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QPushButton* button : {card, finger, idCard})
        layout->addWidget(button);
    layout->addWidget(camera);
    layout->addWidget(m_pLabelResult);

    connect(card, &QPushButton::clicked, this, [this] { Send(QStringLiteral("card ") + m_pEditCardNo->text()); });
    connect(m_pEditCardNo, &QLineEdit::returnPressed, card, &QPushButton::click);
    connect(finger, &QPushButton::clicked, this, [this] { Send(QStringLiteral("finger")); });
    connect(idCard, &QPushButton::clicked, this, [this] { Send(QStringLiteral("idcard")); });
    connect(camera, &QCheckBox::toggled, this,
            [this](bool plugged) { Send(plugged ? QStringLiteral("camera in") : QStringLiteral("camera out")); });
}

void CDeskWindow::Send(const QString& request)
{
    QString answer;
    QString error;
    if (!Desk::Send(m_strSocket, request, answer, error))
        m_pLabelResult->setText(error);
    else if (answer == QLatin1String("ok"))
        m_pLabelResult->setText(QStringLiteral("Presented: %1").arg(request));
    else
        m_pLabelResult->setText(answer.mid(int(sizeof "refused")));
}
