/*
 * Runs one TCP connection as two independent chains of asynchronous operations: readMore feeds
 * received bytes to the decoder and hands whole frames to the owner, while writeNext drains a
 * queue one frame at a time. Each pending operation holds a shared pointer to the connection, so a
 * shared_ptr must own the object before start() or send() is called. Both chains look at closed_
 * and stop at their next step once it is set.
 */
#include "desktop/nearby/FramedConnection.h"

#include <vector>

namespace desktop {

FramedConnection::FramedConnection(asio::ip::tcp::socket socket)
    : socket_(std::move(socket)), lastHeard_(Clock::now()) {
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
}

void FramedConnection::start(FrameHandler onFrame, LostHandler onLost) {
    onFrame_ = std::move(onFrame);
    onLost_ = std::move(onLost);
    lastHeard_ = Clock::now();
    readMore();
}

void FramedConnection::send(FrameType type, std::string_view payload) {
    if (closed_) return;
    std::string frame = encodeFrame(type, payload);
    // outgoingBytes_ still includes the frame being written, because its size is taken off only
    // when that write completes.
    if (outgoingBytes_ + frame.size() > MAX_OUTGOING_BYTES) {
        failLater("peer does not take its messages");
        return;
    }
    outgoingBytes_ += frame.size();
    outgoing_.push_back(std::move(frame));
    // A second async_write on the socket could mix its bytes into the first, so a running write
    // picks up the new frame itself.
    if (!writing_) writeNext();
}

void FramedConnection::heartbeat(Clock::time_point now, Clock::duration timeout) {
    if (closed_) return;
    // Any received bytes count as hearing the peer, even part of a frame.
    if (now - lastHeard_ > timeout) {
        fail("peer went silent");
        return;
    }
    send(FrameType::PING, {});
}

void FramedConnection::close() {
    if (closed_) return;
    // The handlers stay until the connection goes: close() is often called from inside one.
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

void FramedConnection::fail(const std::string& why) {
    if (closed_) return;
    // Closing first means a handler that calls send() or close() finds the connection closed, and
    // the loss is reported once.
    close();
    if (onLost_) onLost_(why);
}

void FramedConnection::failLater(const std::string& why) {
    if (closed_) return;
    close();
    asio::post(socket_.get_executor(), [self = shared_from_this(), why] {
        if (self->onLost_) self->onLost_(why);
    });
}

void FramedConnection::readMore() {
    auto self = shared_from_this();
    socket_.async_read_some(
        asio::buffer(readBuffer_), [this, self](const asio::error_code& error, size_t size) {
            // Closing the socket completes the pending read with an error; this check keeps that
            // from being reported as a loss.
            if (closed_) return;
            if (error) {
                fail(error == asio::error::eof ? "peer closed the connection" : error.message());
                return;
            }
            lastHeard_ = Clock::now();
            std::vector<Frame> frames;
            if (decoder_.feed(readBuffer_.data(), size, frames) == FrameDecoder::Status::BROKEN) {
                // Frames before the fault are still the peer's; deliver them, then drop it.
                for (Frame& frame : frames) {
                    if (closed_) return;
                    onFrame_(std::move(frame));
                }
                fail("stream does not frame");
                return;
            }
            for (Frame& frame : frames) {
                // The handler of the previous frame may have closed the connection; the rest of
                // the batch is then dropped.
                if (closed_) return;
                onFrame_(std::move(frame));
            }
            if (!closed_) readMore();
        });
}

void FramedConnection::writeNext() {
    if (closed_ || outgoing_.empty()) {
        writing_ = false;
        return;
    }
    writing_ = true;
    auto self = shared_from_this();
    // The buffer points into the front string, which must stay in place until the write completes;
    // appending to a deque does not move its elements.
    asio::async_write(socket_, asio::buffer(outgoing_.front()),
                      [this, self](const asio::error_code& error, size_t) {
                          if (closed_) return;
                          if (error) {
                              fail(error.message());
                              return;
                          }
                          outgoingBytes_ -= outgoing_.front().size();
                          outgoing_.pop_front();
                          writeNext();
                      });
}

}  // namespace desktop
