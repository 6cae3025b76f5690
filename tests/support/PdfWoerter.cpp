#include "support/PdfWoerter.h"

#include "platform/Printer.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

const double kMmJePunkt = 25.4 / 72.0;

QString Ausfuehren(const QString &programm, const QStringList &argumente, bool *ok)
{
    QProcess p;
    p.start(programm, argumente);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

} // namespace

QList<PdfWort> PdfWoerterLesen(const QString &datei, QString *fehler)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", datei, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (fehler != nullptr)
            *fehler = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QList<PdfWort> woerter;
    QXmlStreamReader xml(p.readAllStandardOutput());
    int seite = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++seite;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWort w;
            w.seite = seite;
            w.linksMm = a.value("xMin").toDouble() * kMmJePunkt;
            w.obenMm = a.value("yMin").toDouble() * kMmJePunkt;
            w.rechtsMm = a.value("xMax").toDouble() * kMmJePunkt;
            w.untenMm = a.value("yMax").toDouble() * kMmJePunkt;
            w.text = xml.readElementText();
            woerter.append(w);
        }
    }
    if (xml.hasError() && fehler != nullptr)
        *fehler = xml.errorString();
    return woerter;
}

const PdfWort *PdfWortSuchen(const QList<PdfWort> &woerter, const QString &text, int ab)
{
    for (int i = ab; i < woerter.size(); ++i)
        if (woerter.at(i).text == text)
            return &woerter.at(i);
    return nullptr;
}

PdfSeiten PdfSeitenLesen(const QString &datei)
{
    bool ok = false;
    const QString info = Ausfuehren("pdfinfo", {datei}, &ok);
    PdfSeiten s;
    if (!ok)
        return s;
    const auto seiten = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    const auto groesse = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    s.anzahl = seiten.hasMatch() ? seiten.captured(1).toInt() : 0;
    if (groesse.hasMatch()) {
        s.breiteMm = groesse.captured(1).toDouble() * kMmJePunkt;
        s.hoeheMm = groesse.captured(2).toDouble() * kMmJePunkt;
    }
    return s;
}

bool PdfSeiteAlsPng(const QString &datei, const QString &png, int dpi, bool grau)
{
    QString stamm = png;
    if (stamm.endsWith(".png"))
        stamm.chop(4);
    bool ok = false;
    QStringList argumente{"-png", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile"};
    if (grau)
        argumente << "-gray";
    Ausfuehren("pdftoppm", argumente << datei << stamm, &ok);
    return ok && QFile::exists(stamm + ".png");
}

bool PdfAusschnittAlsPng(const QString &datei, const QString &png, int dpi, const QRect &ausschnitt)
{
    QString stamm = png;
    if (stamm.endsWith(".png"))
        stamm.chop(4);
    bool ok = false;
    const QStringList argumente{"-png", "-gray", "-aa", "no", "-aaVector", "no", "-r", QString::number(dpi),
                                "-f", "1", "-l", "1", "-singlefile",
                                "-x", QString::number(ausschnitt.x()), "-y", QString::number(ausschnitt.y()),
                                "-W", QString::number(ausschnitt.width()), "-H", QString::number(ausschnitt.height()),
                                datei, stamm};
    Ausfuehren("pdftoppm", argumente, &ok);
    return ok && QFile::exists(stamm + ".png");
}

QString BildschirmfotoOrdner()
{
    const QString ordner =
        qEnvironmentVariable("KRUMEX_TEST_BUILD_DIR", QDir::currentPath()) + "/screenshots";
    QDir().mkpath(ordner);
    return ordner;
}

void DruckerAufPdf(const QString &datei, double randMm, int aufloesung, QPageLayout::Orientation ausrichtung)
{
    QFile::remove(datei);
    QPrinter &drucker = Printer();
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(datei);
    if (aufloesung > 0)
        drucker.setResolution(aufloesung);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    drucker.setPageOrientation(ausrichtung);
    drucker.setPageMargins(QMarginsF(randMm, randMm, randMm, randMm), QPageLayout::Millimeter);
}

bool QpdfPrueft(const QString &datei, QString *meldungen)
{
    if (QStandardPaths::findExecutable("qpdf").isEmpty()) {
        *meldungen = QStringLiteral("qpdf is not installed (scripts/install-deps installs it)");
        return false;
    }
    QProcess p;
    p.start("qpdf", {"--check", datei});
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *meldungen = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return ok && meldungen->contains("No syntax or stream encoding errors");
}
