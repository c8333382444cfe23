// Draws the program's icon from its SVG as PNG pictures, one per size, at
// build time: tidewell_render_icon <icon.svg> <folder> <size>...
// writes <folder>/<size>/tidewell.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <iostream>

// Exits 2 on a usage error or a bad size, 1 when the SVG cannot be read or a picture cannot be
// written, and 0 once every size is written.
int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::cerr << "usage: tidewell_render_icon ICON.svg FOLDER SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::cerr << "tidewell_render_icon: cannot read " << argv[1] << "\n";
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Sizes run from 1 to 1024. A bad one, such as 0 or 2000, ends the run, and the sizes
        // before it stay written.
        if (!ok || size < 1 || size > 1024) {
            std::cerr << "tidewell_render_icon: bad size " << argv[i] << "\n";
            return 2;
        }
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        // Premultiplied ARGB filled with transparent, so whatever the SVG leaves unpainted stays
        // see-through.
        picture.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it ends, finishing the painting, before
            // the picture is saved.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter);
        }
        const QString sizeFolder = folder + u'/' + QString::number(size);
        const QString file = sizeFolder + QStringLiteral("/tidewell.png");
        if (!QDir().mkpath(sizeFolder) || !picture.save(file, "PNG")) {
            std::cerr << "tidewell_render_icon: cannot write " << file.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
