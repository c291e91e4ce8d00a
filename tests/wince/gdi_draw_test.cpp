/*
 * Checks the GDI drawing calls by drawing into tiny 16-bit DIBs and reading back pixels, often as
 * a text picture. It covers rectangles, rounded rectangles, polylines and `LineTo`, fills and
 * pixels, edges, the rectangle helpers, and coordinates at the limits of `int`. Right and bottom
 * coordinates are exclusive throughout. `RedPenBlueBrush` keeps a red pen and a blue brush
 * selected while a test draws, and puts the previous tools back when it ends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "gdi_test_util.h"
#include "wince/gdi.h"

using namespace gditest;

namespace {

// The picture of a small DIB as text: '.' black, '#' the pen, 'o' the brush.
std::string picture(DibDc& d, uint16_t pen, uint16_t brush) {
  std::string out;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      uint16_t v = d.at(x, y);
      // The pen is checked before the brush. Any value other than the pen, the brush or 0 prints
      // as '?', so a stray colour shows up in the picture instead of passing unnoticed.
      out += v == pen ? '#' : v == brush ? 'o' : v == 0 ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

// A red pen and a blue brush selected for the life of the object.
struct RedPenBlueBrush {
  HDC dc;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen, oldBrush;
  // Members initialise in declaration order, so `pen` and `brush` exist before the constructor
  // selects them. The destructor reselects the old objects before deleting, so the deleted ones
  // are never left selected.
  explicit RedPenBlueBrush(HDC d) : dc(d), oldPen(SelectObject(d, pen)), oldBrush(SelectObject(d, brush)) {}
  ~RedPenBlueBrush() {
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
};

TEST(GdiRectangle, OutlineCoversLeftToRightMinusOneAndFillsInside) {
  DibDc d(6, 5);
  d.fill(0);
  RedPenBlueBrush tools(d.dc);
  // The outline covers columns 1 to 4 and rows 1 to 3, one less than the right and bottom values.
  // The brush fills what lies inside.
  Rectangle(d.dc, 1, 1, 5, 4);
  EXPECT_EQ(picture(d, kRed, kBlue),
            "......\n"
            ".####.\n"
            ".#oo#.\n"
            ".####.\n"
            "......\n");

  // A one-pixel-high rectangle is a line (the separators drawn in dialogs).
  d.fill(0);
  // A height of one row (2 to 3) leaves only the outline, and the ends are clipped to the 6-pixel
  // width.
  Rectangle(d.dc, -1, 2, 6, 3);
  EXPECT_EQ(picture(d, kRed, kBlue),
            "......\n"
            "......\n"
            "######\n"
            "......\n"
            "......\n");

  // Without a pen the filled figure is one pixel smaller.
  d.fill(0);
  // With the null pen the fill covers columns 1 to 3 and rows 1 to 2, so the figure is one pixel
  // smaller.
  SelectObject(d.dc, GetStockObject(NULL_PEN));
  Rectangle(d.dc, 1, 1, 5, 4);
  EXPECT_EQ(picture(d, kRed, kBlue),
            "......\n"
            ".ooo..\n"
            ".ooo..\n"
            "......\n"
            "......\n");

  // A null brush leaves the inside alone.
  d.fill(0);
  SelectObject(d.dc, tools.pen);
  SelectObject(d.dc, GetStockObject(NULL_BRUSH));
  Rectangle(d.dc, 0, 0, 3, 3);
  EXPECT_EQ(picture(d, kRed, kBlue),
            "###...\n"
            "#.#...\n"
            "###...\n"
            "......\n"
            "......\n");
}

TEST(GdiRoundRect, CornersAreCutAndTheOutlineFollowsThem) {
  DibDc d(8, 6);
  d.fill(0);
  RedPenBlueBrush tools(d.dc);
  // At this size, 4 by 4 rounding cuts off only the single corner pixels.
  RoundRect(d.dc, 0, 0, 8, 6, 4, 4);
  EXPECT_EQ(picture(d, kRed, kBlue),
            ".######.\n"
            "#oooooo#\n"
            "#oooooo#\n"
            "#oooooo#\n"
            "#oooooo#\n"
            ".######.\n");
  // With no rounding it is a rectangle.
  d.fill(0);
  RoundRect(d.dc, 0, 0, 3, 3, 0, 0);
  EXPECT_EQ(d.at(0, 0), kRed);
  EXPECT_EQ(d.at(1, 1), kBlue);
}

TEST(GdiPolyline, LeavesOutTheLastPoint) {
  struct Case {
    const char* name;
    POINT a, b;
    const char* expect;
  } cases[] = {
      {"horizontal", {0, 0}, {3, 0}, "###.\n....\n....\n....\n"},
      {"vertical up", {1, 3}, {1, 0}, "....\n.#..\n.#..\n.#..\n"},
      {"diagonal", {0, 0}, {3, 3}, "#...\n.#..\n..#.\n....\n"},
      {"single point", {2, 2}, {2, 2}, "....\n....\n....\n....\n"},
  };
  for (const Case& c : cases) {
    DibDc d(4, 4);
    d.fill(0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(d.dc, pen);
    POINT pts[2] = {c.a, c.b};
    EXPECT_TRUE(Polyline(d.dc, pts, 2));
    EXPECT_EQ(picture(d, kRed, kBlue), c.expect) << c.name;
    SelectObject(d.dc, old);
    DeleteObject(pen);
  }
}

TEST(GdiPolyline, JoinedSegmentsAndLineToDrawEveryCornerOnce) {
  DibDc d(4, 4);
  d.fill(0);
  HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN dark = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  // A card frame: light left and top, dark right and bottom.
  HGDIOBJ old = SelectObject(d.dc, light);
  // Each `LineTo` leaves out its end pixel, so each corner is drawn by the segment that starts
  // there. The top-right corner takes the dark pen, while the bottom-left corner keeps the light
  // start pixel.
  MoveToEx(d.dc, 0, 3, nullptr);
  LineTo(d.dc, 0, 0);
  LineTo(d.dc, 3, 0);
  SelectObject(d.dc, dark);
  LineTo(d.dc, 3, 3);
  LineTo(d.dc, 0, 3);
  EXPECT_EQ(picture(d, kRed, kBlue),
            "###o\n"
            "#..o\n"
            "#..o\n"
            "#ooo\n");
  POINT pos;
  // `MoveToEx` reports the previous position, (0, 3), where the last `LineTo` ended.
  MoveToEx(d.dc, 0, 0, &pos);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 3);
  SelectObject(d.dc, old);
  DeleteObject(light);
  DeleteObject(dark);
}

TEST(GdiFill, FillRectTakesBrushesAndSystemColourIndices) {
  DibDc d(4, 2);
  d.fill(0);
  RECT r{1, 0, 3, 2};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The rectangle from 1 to 3 fills only columns 1 and 2.
  EXPECT_EQ(FillRect(d.dc, &r, red), 1);
  EXPECT_EQ(d.at(0, 0), kBlack);
  EXPECT_EQ(d.at(1, 0), kRed);
  EXPECT_EQ(d.at(2, 1), kRed);
  EXPECT_EQ(d.at(3, 1), kBlack);
  RECT all{0, 0, 4, 2};
  // A system colour index + 1, cast to `HBRUSH`, fills with that system colour.
  FillRect(d.dc, &all, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
  EXPECT_EQ(d.at(0, 0), kWhite);  // the window colour
  DeleteObject(red);
}

TEST(GdiPixels, ColourConversionTruncatesAndWidens) {
  DibDc d(2, 1);
  // The colour is stored as 5-6-5 bits and widened by shifting alone. 0xFF becomes 0x1F, then
  // 0xF8. 0x87 >> 2 is 0x21, then 0x84. 0x0F >> 3 is 1, then 0x08.
  EXPECT_EQ(SetPixel(d.dc, 0, 0, RGB(0xFF, 0x87, 0x0F)), RGB(0xF8, 0x84, 0x08));
  EXPECT_EQ(d.at(0, 0), (0x1F << 11) | (0x21 << 5) | 0x01);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0xF8, 0x84, 0x08));
  // A coordinate off the surface gives `CLR_INVALID`, whether reading or writing.
  EXPECT_EQ(GetPixel(d.dc, 2, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(d.dc, -1, 0, 0), CLR_INVALID);
}

TEST(GdiPixels, InvertRectTwiceRestores) {
  DibDc d(3, 3);
  d.numberPixels();
  RECT r{0, 0, 2, 2};
  // Every bit of the pixels inside the rectangle is flipped, and (2, 2) lies outside it. A second
  // inversion restores the original values.
  InvertRect(d.dc, &r);
  EXPECT_EQ(d.at(0, 0), static_cast<uint16_t>(~1));
  EXPECT_EQ(d.at(2, 2), 9);
  InvertRect(d.dc, &r);
  EXPECT_EQ(d.at(0, 0), 1);
}

TEST(GdiEdge, MonoRaisedEdgeDrawsABlackRingAndAdjustsTheRectangle) {
  DibDc d(5, 4);
  d.fill(kBlue);
  RECT r{0, 0, 5, 4};
  // The mono raised outer edge draws a one-pixel black ring. `BF_ADJUST` then shrinks the
  // rectangle by one on each side, from 0,0,5,4 to 1,1,4,3.
  EXPECT_TRUE(DrawEdge(d.dc, &r, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST | BF_MONO));
  EXPECT_EQ(picture(d, kRed, kBlue),
            ".....\n"
            ".ooo.\n"
            ".ooo.\n"
            ".....\n");
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 3);
}

// A diagonal edge is a line in the shadow colour across the rectangle to
// the corner its sides name (the bottom left when none), and leaves the
// rest as it was.
TEST(GdiEdge, DiagonalEdgesCrossTheRectangle) {
  const struct {
    UINT flags;
    const char* picture;
  } cases[] = {
      {BF_DIAGONAL, "ooooo##\noo###oo\n##ooooo\n"},
      {BF_DIAGONAL | BF_TOP | BF_RIGHT, "ooooo##\noo###oo\n##ooooo\n"},
      {BF_DIAGONAL | BF_BOTTOM | BF_RIGHT, "##ooooo\noo###oo\nooooo##\n"},
  };
  for (const auto& c : cases) {
    DibDc d(7, 3);
    d.fill(kBlue);
    // The shadow colour is learned as stored, by writing it to one pixel and reading it back. The
    // surface is then refilled.
    SetPixel(d.dc, 0, 0, GetSysColor(COLOR_BTNSHADOW));
    const uint16_t shadow = d.at(0, 0);
    d.fill(kBlue);
    RECT r{0, 0, 7, 3};
    EXPECT_TRUE(DrawEdge(d.dc, &r, BDR_RAISEDINNER, c.flags));
    EXPECT_EQ(picture(d, shadow, kBlue), c.picture) << c.flags;
  }
}

TEST(GdiRect, Helpers) {
  // Overlapping rectangles intersect in 2,2,4,4. Disjoint ones return `FALSE` and leave an empty
  // result. Subtracting a full-width top strip moves the top down to 1. The right edge, x = 4, is
  // not inside.
  RECT a{0, 0, 4, 4}, b{2, 2, 6, 6}, r;
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  RECT overlap{2, 2, 4, 4};
  EXPECT_TRUE(EqualRect(&r, &overlap));
  RECT far{10, 10, 12, 12};
  EXPECT_FALSE(IntersectRect(&r, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_EQ(r.right, 6);
  RECT top{0, 0, 4, 1};
  EXPECT_TRUE(SubtractRect(&r, &a, &top));
  EXPECT_EQ(r.top, 1);
  EXPECT_FALSE(PtInRect(&a, POINT{4, 0}));
  EXPECT_TRUE(PtInRect(&a, POINT{3, 3}));
  // `InflateRect` grows each side: left 0 - 1 = -1 and bottom 4 + 2 = 6. The offset then moves
  // left back to 0.
  InflateRect(&a, 1, 2);
  EXPECT_EQ(a.left, -1);
  EXPECT_EQ(a.bottom, 6);
  OffsetRect(&a, 1, 1);
  EXPECT_EQ(a.left, 0);
}

}  // namespace

namespace {

// Extreme coordinates clip like any others: no overflow, no long loops.
TEST(GdiExtremes, HugeCoordinatesClipToTheSurface) {
  // Calls without a check only have to return, with no overflow and no long loops. Checks are made
  // only where the result is defined: huge fills cover the whole surface, and a huge rectangle's
  // outline lies off the surface, so every visible pixel is brush.
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  DibDc d(4, 4);
  DibDc src(2, 2);
  src.fill(kRed);
  RedPenBlueBrush tools(d.dc);
  RECT huge{kMin, kMin, kMax, kMax};
  d.fill(0);
  EXPECT_EQ(FillRect(d.dc, &huge, tools.brush), 1);
  EXPECT_EQ(d.at(3, 3), kBlue);
  d.fill(0);
  EXPECT_TRUE(Rectangle(d.dc, kMin, kMin, kMax, kMax));
  EXPECT_EQ(d.at(0, 0), kBlue);  // all inside
  RoundRect(d.dc, kMin, kMin, kMax, kMax, kMax, kMax);
  PatBlt(d.dc, kMax, kMax, kMin, kMin, PATCOPY);
  d.fill(0);
  POINT across[2] = {{-1000000, 1}, {1000000, 1}};
  Polyline(d.dc, across, 2);
  EXPECT_EQ(d.at(0, 1), kRed);
  EXPECT_EQ(d.at(3, 1), kRed);
  POINT diagonal[2] = {{kMin, kMin}, {kMax, kMax}};
  Polyline(d.dc, diagonal, 2);
  d.fill(0);
  // A blit `kMax` wide copies only the 2 by 2 source, so (2, 2) stays 0. Stretching the same
  // source to `kMax` covers the whole 4 by 4 surface.
  BitBlt(d.dc, 0, 0, kMax, kMax, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(d.at(1, 1), kRed);
  EXPECT_EQ(d.at(2, 2), 0);
  BitBlt(d.dc, kMin, kMin, kMax, kMax, src.dc, kMax, kMax, SRCCOPY);
  d.fill(0);
  StretchBlt(d.dc, 0, 0, kMax, kMax, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(d.at(3, 3), kRed);
  StretchBlt(d.dc, kMax, 0, kMin, 4, src.dc, 0, 0, kMax, 2, SRCCOPY);
  TransparentImage(d.dc, kMin, kMin, kMax, kMax, src.dc, 0, 0, 2, 2, 0);
  RECT text{kMin, kMin, kMax, kMax};
  DrawText(d.dc, u"Ace", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ExtTextOut(d.dc, kMax, kMin, ETO_OPAQUE, &huge, u"Ace", 3, nullptr);
}

}  // namespace
