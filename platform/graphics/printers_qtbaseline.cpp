// The print benchmarks' yardstick on the GUI library alone.
#include "platform/graphics/printers_qtbaseline.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>

#include <algorithm>

#include "platform/graphics/gdi_internal.h"

// Writes a grid of boxed cell texts to an A4 PDF at 600 dpi through QPainter and returns the page
// count; this overload labels cells with a six-digit zero-padded row and the column, e.g.
// r000012c3, and fits as many rows as a page holds.
int PrintTextGridQtBaseline(const std::string& FileName, int Rows, int Cols) {
  return PrintTextGridQtBaseline(
      FileName, Rows, Cols,
      [](int R, int C) { return QStringLiteral("r%1c%2").arg(R, 6, 10, QLatin1Char('0')).arg(C).toStdString(); }, 0);
}

int PrintTextGridQtBaseline(const std::string& FileName, int Rows, int Cols,
                            const std::function<std::string(int, int)>& Text, int RowsPerPage,
                            const std::string& Family, double PointSize) {
  gdi::EnsureGuiApp();
  QPdfWriter Writer(QString::fromStdString(FileName));
  Writer.setResolution(600);
  Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter P(&Writer);
  QFont Font(QString::fromStdString(Family));
  Font.setPointSizeF(PointSize);
  P.setFont(Font);
  // Boxes drawn with lines 0.2 mm wide.
  P.setPen(QPen(Qt::black, 0.2 / 25.4 * Writer.resolution()));
  const int PageW = P.viewport().width(), PageH = P.viewport().height();
  // Rows as low as it takes to put RowsPerPage of them on a page.
  const int Pad = Writer.resolution() / 24;
  int RowH = QFontMetrics(Font, &Writer).height() + 2 * Pad;
  // Shrinks rows so that RowsPerPage of them fit in the page height.
  if (RowsPerPage > 0) RowH = std::min(RowH, PageH / RowsPerPage);
  const int Margin = Writer.resolution() / 2;
  // Guards against zero columns and zero-width columns.
  const int ColW = std::max(1, (PageW - 2 * Margin) / std::max(1, Cols));
  int Y = 0, Pages = 1;
  for (int R = 0; R < Rows; ++R) {
    // R > 0 keeps the first page from being left empty.
    if (Y + RowH > PageH || (RowsPerPage > 0 && R > 0 && R % RowsPerPage == 0)) {
      Writer.newPage();
      ++Pages;
      Y = 0;
    }
    for (int C = 0; C < Cols; ++C) {
      const QRect Box(Margin + C * ColW, Y, ColW, RowH);
      P.drawRect(Box);
      P.drawText(Box.adjusted(Pad, 0, 0, 0), Qt::AlignVCenter, QString::fromStdString(Text(R, C)));
    }
    Y += RowH;
  }
  return Pages;
}
