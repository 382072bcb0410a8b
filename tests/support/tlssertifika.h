/*
 * Makes a throwaway TLS identity for tests. It generates a P-256 key and builds a self-signed
 * X.509 certificate whose subject and issuer are the CN `ad`, with the subject-alternative-name
 * text `adlar`. It signs the certificate with SHA-256, writes certificate and key as PEM files
 * `<ad>.crt` and `<ad>.key` in `klasor`, and returns both paths.
 */
#pragma once
// Certificates for TLS tests, made at run time with OpenSSL in a folder of
// the test: a fresh P-256 key and a self-signed certificate for the names
// given ("DNS:localhost,IP:127.0.0.1"). Nothing of it is kept in the tree.
#include <QDir>
#include <QFile>
#include <QString>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vlm::test {

struct TlsDosyalari {
  QString sertifika;  // PEM
  QString anahtar;    // PEM, not encrypted
};

inline TlsDosyalari SertifikaYap(const QString& klasor, const QString& ad, const char* adlar,
                                 long gecerlilikGunu = 2) {
  EVP_PKEY* anahtar = EVP_EC_gen("P-256");
  X509* x = X509_new();
  if (!anahtar || !x) throw std::runtime_error("OpenSSL could not make a key");
  // The version is zero-based, so 2 means X.509 v3, which is needed to carry extensions such as
  // subjectAltName.
  X509_set_version(x, 2);
  unsigned char seri[8];
  RAND_bytes(seri, sizeof seri);
  // Clearing the top bit keeps the 64-bit serial positive as a signed ASN.1 integer.
  seri[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(seri, sizeof seri, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
  BN_free(bn);
  // Backdating an hour tolerates small clock skew; the default of 2 days gives notAfter 172800
  // seconds ahead.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), gecerlilikGunu * 86400);
  X509_set_pubkey(x, anahtar);
  X509_NAME* isim = X509_get_subject_name(x);
  const QByteArray cn = ad.toUtf8();
  X509_NAME_add_entry_by_txt(isim, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
  X509_set_issuer_name(x, isim);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  // If `adlar` cannot be parsed, the certificate is still signed, without alternative names and
  // without an error.
  if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, adlar)) {
    X509_add_ext(x, san, -1);
    X509_EXTENSION_free(san);
  }
  if (!X509_sign(x, anahtar, EVP_sha256())) throw std::runtime_error("OpenSSL could not sign");

  // Serialises through a memory BIO, then throws if the file cannot be opened or is written short.
  const auto yaz = [](const QString& yol, auto yazici) {
    BIO* b = BIO_new(BIO_s_mem());
    yazici(b);
    char* veri = nullptr;
    const long n = BIO_get_mem_data(b, &veri);
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(veri, n) != n)
      throw std::runtime_error("cannot write " + yol.toStdString());
    BIO_free(b);
  };
  TlsDosyalari d{QDir(klasor).filePath(ad + QStringLiteral(".crt")),
                 QDir(klasor).filePath(ad + QStringLiteral(".key"))};
  yaz(d.sertifika, [x](BIO* b) { PEM_write_bio_X509(b, x); });
  yaz(d.anahtar, [anahtar](BIO* b) {
    PEM_write_bio_PrivateKey(b, anahtar, nullptr, nullptr, 0, nullptr, nullptr);
  });
  X509_free(x);
  EVP_PKEY_free(anahtar);
  return d;
}

}  // namespace vlm::test
