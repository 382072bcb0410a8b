#include "tformistekyeni.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSslCertificate>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "yapilandirma.h"

namespace vlm {

// Builds a dialog holding a web view above a strip whose "Kapat" button closes it, and lets that
// view accept a server certificate that matches the client's pinned one.
Tformistekyeni::Tformistekyeni(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formistekyeni"));
  setWindowTitle(QStringLiteral("formistekyeni"));
  resize(780, 555);
  auto* ana = new QVBoxLayout(this);
  ana->setContentsMargins(0, 0, 0, 0);
  ana->setSpacing(0);
  sitem = new QWebEngineView;
  sitem->setObjectName(QStringLiteral("sitem"));
  ana->addWidget(sitem, 1);
  // With the client's TLS setting pinning the server's certificate, the
  // page that shows exactly that certificate is trusted, as the application
  // server is; any other refusal of the browser stands.
  connect(sitem->page(), &QWebEnginePage::certificateError, this,
          [](const QWebEngineCertificateError& hata) {
            // The setting is read at each certificate error, not once when the window is built.
            const QString dosya = TlsSertifikasi().trimmed();
            const QList<QSslCertificate> zincir = hata.certificateChain();
            if (dosya.isEmpty() || zincir.isEmpty()) return;
            const QList<QSslCertificate> sabit = QSslCertificate::fromPath(dosya, QSsl::Pem);
            // Only the leaf of the offered chain is compared, and only with the first certificate
            // in the pinned PEM file; an empty setting, an empty chain or a file yielding no
            // certificate leaves the browser's refusal in place.
            if (sabit.isEmpty() || zincir.front() != sabit.front()) return;
            // The handler receives a const reference, so a copy is made to call acceptCertificate.
            QWebEngineCertificateError kabul = hata;
            kabul.acceptCertificate();
          });

  auto* serit = new QWidget;
  serit->setObjectName(QStringLiteral("Panel1"));
  serit->setFixedHeight(44);
  auto* h = new QHBoxLayout(serit);
  h->setContentsMargins(8, 6, 8, 6);
  Button1 = new QPushButton(QStringLiteral("Kapat"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setMinimumWidth(100);
  connect(Button1, &QPushButton::clicked, this, &Tformistekyeni::Button1Click);
  h->addWidget(Button1);
  h->addStretch(1);
  ana->addWidget(serit);
}

void Tformistekyeni::Button1Click() {
  close();
}

}  // namespace vlm
