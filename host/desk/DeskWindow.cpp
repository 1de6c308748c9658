#include "DeskWindow.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QSignalBlocker>
#include <QTimer>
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
    m_pCheckCamera = camera;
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
    connect(camera, &QCheckBox::toggled, this, [this](bool plugged) {
        m_bCameraKnown = true;
        Send(plugged ? QStringLiteral("camera in") : QStringLiteral("camera out"));
    });

    m_pLink = new QLocalSocket(this);
    // Tries again every 500 ms for as long as the window is not linked. A failed attempt is not
    // waited for: the socket tells its error while it still connects and turns unconnected only
    // after that, so an attempt started from the error itself would find it busy.
    m_pRelink = new QTimer(this);
    m_pRelink->setInterval(500);
    connect(m_pRelink, &QTimer::timeout, this, &CDeskWindow::Link);
    connect(m_pLink, &QLocalSocket::connected, this, &CDeskWindow::OnLinked);
    connect(m_pLink, &QLocalSocket::readyRead, this, &CDeskWindow::OnLinkAnswer);
    connect(m_pLink, &QLocalSocket::disconnected, this, [this] {
        m_lstPending.clear();
        m_pRelink->start();
    });
    m_pRelink->start();
    Link();
}

CDeskWindow::~CDeskWindow()
{
    // The link closes with the window: its notices must not reach the members already gone.
    m_pLink->disconnect(this);
    m_pRelink->stop();
}

bool CDeskWindow::IsLinked() const
{
    return m_pLink->state() == QLocalSocket::ConnectedState;
}

void CDeskWindow::Link()
{
    if (m_pLink->state() == QLocalSocket::UnconnectedState)
        m_pLink->connectToServer(m_strSocket);
}

void CDeskWindow::OnLinked()
{
    // A host reached: it learns the desk's camera, or the desk learns the host's.
    m_pRelink->stop();
    m_lstPending.clear();
    if (!m_bCameraKnown)
        Send(QStringLiteral("camera"));
    else
        Send(m_pCheckCamera->isChecked() ? QStringLiteral("camera in") : QStringLiteral("camera out"));
}

void CDeskWindow::OnLinkAnswer()
{
    while (m_pLink->canReadLine()) {
        const QString answer = QString::fromUtf8(m_pLink->readLine().trimmed());
        const QString request = m_lstPending.isEmpty() ? QString() : m_lstPending.takeFirst();
        if (request == QLatin1String("camera")) {
            // The host's camera, unless the operator set the desk's meanwhile.
            if (!m_bCameraKnown) {
                const QSignalBlocker quiet(m_pCheckCamera);
                m_pCheckCamera->setChecked(answer == QLatin1String("camera in"));
                m_bCameraKnown = true;
            }
        } else if (answer == QLatin1String("ok")) {
            ShowResult(QStringLiteral("Presented: %1").arg(request));
        } else {
            ShowResult(answer.mid(int(sizeof "refused")));
        }
    }
}

void CDeskWindow::Send(const QString& request)
{
    if (!IsLinked()) {
        ShowResult(
            QStringLiteral("no host serves the desk at %1; start doorward-host on that data folder").arg(m_strSocket));
        return;
    }
    m_lstPending << request;
    m_pLink->write(request.toUtf8() + '\n');
}

void CDeskWindow::ShowResult(const QString& text)
{
    m_pLabelResult->setText(text);
    // A window keeps the height it was shown at: a text that wraps to more lines would be cut.
    layout()->activate();
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}
