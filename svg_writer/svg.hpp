// The SVG writer: include this one header for all of it.
#pragma once

#include "color.hpp"
#include "document.hpp"
#include "escape.hpp"
#include "geometry.hpp"
#include "markup.hpp"
#include "number.hpp"
#include "paint.hpp"
#include "polyline.hpp"
#include "serializeable.hpp"
#include "shape.hpp"
#include "text.hpp"
#include "text_buffer.hpp"
