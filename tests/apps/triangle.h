// The drawing the front-end tests convert: one red triangle, closed with Z.
#pragma once

namespace test_drawings {

inline const char* const kTriangle =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">"
    "<path d=\"M0 0 L100 0 L50 80 Z\" fill=\"#ff0000\"/></svg>";

/// Its statements as every script form writes them, before any indent. The Z
/// leaves a move_to at (50, 80).
inline const char* const kTriangleStatements =
    "g.beginFill(0xff0000);\r\n"
    "g.drawPath($.toIntVector([1,2,2,1]),$.toNumberVector([0,0,100,0,50,80,50,80]),"
    "\"evenOdd\");\r\n"
    "g.endFill();\r\n";

/// Sketchsmith's file for it: the statements in drawShape, then its call.
inline const char* const kTriangleFunction =
    "function drawShape(g)\r\n"
    "{\r\n"
    "\tg.beginFill(0xff0000);\r\n"
    "\tg.drawPath($.toIntVector([1,2,2,1]),$.toNumberVector([0,0,100,0,50,80,50,80]),"
    "\"evenOdd\");\r\n"
    "\tg.endFill();\r\n"
    "}\r\n"
    "var shape = $.createShape({});\r\n"
    "drawShape(shape.graphics);\r\n";

}  // namespace test_drawings
