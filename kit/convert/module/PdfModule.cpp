// The PDF reader of kit/convert, a module of its own (libvt_pdf.so): Qt's PDF module and the
// libraries it brings load when a conversion first reads a PDF back, not with the program.

#include "kit/convert/PdfReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QString>

namespace {

using kit::convert::pdf::Page;

bool pageTexts(const std::string& pdfPath, std::vector<std::string>& texts)
{
    QPdfDocument doc;
    if (doc.load(QString::fromStdString(pdfPath)) != QPdfDocument::Error::None)
        return false;
    for (int i = 0; i < doc.pageCount(); ++i) {
        QString text = doc.getAllText(i).text();
        text.replace("\r\n", "\n").replace('\r', '\n');
        texts.push_back(text.toStdString());
    }
    doc.close();
    return true;
}

bool pagePictures(const std::string& pdfPath, std::vector<Page>& pages)
{
    QPdfDocument doc;
    if (doc.load(QString::fromStdString(pdfPath)) != QPdfDocument::Error::None)
        return false;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const QSizeF pt = doc.pagePointSize(i);
        const QSize size(static_cast<int>(pt.width() * 100 / 72), static_cast<int>(pt.height() * 100 / 72));
        // The rendered page is transparent where nothing was drawn: it goes onto white paper.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.drawImage(0, 0, doc.render(i, size));
        }
        Page page;
        page.width = size.width();
        page.height = size.height();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        page.png.assign(bytes.begin(), bytes.end());
        pages.push_back(std::move(page));
    }
    doc.close();
    return true;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const kit::convert::pdf::Functions* vt_pdf_functions(int version)
{
    static const kit::convert::pdf::Functions functions{&pageTexts, &pagePictures};
    return version == kit::convert::pdf::interfaceVersion ? &functions : nullptr;
}
