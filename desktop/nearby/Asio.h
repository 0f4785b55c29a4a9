#pragma once
// Standalone asio (Debian's libasio-dev, header only), without Boost.
#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio.hpp>
