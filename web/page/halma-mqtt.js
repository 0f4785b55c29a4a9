'use strict';
// The page's side of the broker link (web/host/PageBrokerLink.h): a small MQTT 3.1.1 client over
// a WebSocket (subprotocol "mqtt"), one connection per attempt the link asks for. It connects
// with the device's last will (an empty retained message, QoS 1) and no clean session, publishes
// and subscribes at the QoS asked, acknowledges what arrives at QoS 1, keeps the connection
// alive, and reports back to the link through the module's web_link_* entry points, always from
// the browser's event loop, never from inside one of the link's calls. The password goes only
// into the CONNECT packet and is never logged.
class HalmaMqtt {
  constructor(module, log) {
    this.module = module;
    this.log = log;
    this.connections = new Map(); // attempt -> connection
    const c = (name, args) => module.cwrap(name, null, args);
    this.report = {
      opened: c('web_link_opened', ['number']),
      failed: c('web_link_failed', ['number', 'string', 'number']),
      closed: c('web_link_closed', ['number', 'string']),
      message: (attempt, topic, payload, retained) => module.ccall(
          'web_link_message', null, ['number', 'string', 'array', 'number', 'number'],
          [attempt, topic, payload, payload.length, retained ? 1 : 0]),
      tick: c('web_link_tick', ['number']),
      refused: c('web_link_refused', ['number', 'string']),
    };
  }

  static get CONNECT_TIMEOUT_MS() { return 10000; }
  // Larger packets from a broker end the connection (a room message is at most 4 KiB).
  static get MAX_PACKET() { return 1 << 20; }

  open(attempt, url, clientId, user, password, willTopic, keepalive) {
    const conn = {
      attempt, url, socket: null, buffer: new Uint8Array(0), accepted: false, done: false,
      nextId: 1, lastSent: 0, lastHeard: performance.now(), keepalive: Math.max(1, keepalive),
      timer: 0,
    };
    this.connections.set(attempt, conn);
    // Everything is reported from the event loop, a failure to start included.
    setTimeout(() => {
      if (conn.done) return;
      try {
        conn.socket = new WebSocket(url, ['mqtt']);
      } catch (error) {
        this.finish(conn, 'cannot open ' + url + ': ' + error.message, false);
        return;
      }
      conn.socket.binaryType = 'arraybuffer';
      conn.socket.onopen = () => {
        this.send(conn, this.connectPacket(clientId, user, password, willTopic, conn.keepalive));
      };
      conn.socket.onmessage = (event) => this.received(conn, new Uint8Array(event.data));
      conn.socket.onclose = (event) => {
        const why = conn.accepted ? 'the connection to the room server ended' :
                                    'cannot reach the room server at ' + url;
        this.finish(conn, why + (event.code && event.code !== 1000 ? ' (' + event.code + ')' : ''), false);
      };
      conn.timer = setInterval(() => this.every100ms(conn), 100);
    }, 0);
  }

  close(attempt) {
    const conn = this.connections.get(attempt);
    if (!conn) return;
    // This device's goodbye: no will. Nothing is reported after it.
    conn.done = true;
    this.connections.delete(attempt);
    clearInterval(conn.timer);
    if (conn.socket && conn.socket.readyState === WebSocket.OPEN) {
      try { conn.socket.send(new Uint8Array([0xE0, 0x00])); } catch (error) { /* closing */ }
    }
    if (conn.socket) conn.socket.close();
  }

  publish(attempt, topic, payload, retain) {
    const conn = this.live(attempt);
    if (!conn) return false;
    const id = this.packetId(conn);
    const head = 0x30 | (1 << 1) | (retain ? 1 : 0); // QoS 1
    this.send(conn, this.packet(head, [this.text(topic), this.u16(id), payload]));
    return true;
  }

  subscribe(attempt, filter, qos) {
    const conn = this.live(attempt);
    if (!conn) return false;
    this.send(conn, this.packet(0x82, [this.u16(this.packetId(conn)), this.text(filter),
                                       new Uint8Array([qos === 0 ? 0 : 1])]));
    return true;
  }

  unsubscribe(attempt, filter) {
    const conn = this.live(attempt);
    if (conn) this.send(conn, this.packet(0xA2, [this.u16(this.packetId(conn)), this.text(filter)]));
  }

  // ---- inside ----
  live(attempt) {
    const conn = this.connections.get(attempt);
    return conn && conn.accepted && !conn.done && conn.socket.readyState === WebSocket.OPEN ? conn : null;
  }

  finish(conn, why, refused) {
    if (conn.done) return;
    conn.done = true;
    this.connections.delete(conn.attempt);
    clearInterval(conn.timer);
    if (conn.socket && conn.socket.readyState <= WebSocket.OPEN) conn.socket.close();
    if (conn.accepted) this.report.closed(conn.attempt, why);
    else this.report.failed(conn.attempt, why, refused ? 1 : 0);
  }

  every100ms(conn) {
    if (conn.done || !conn.socket) return;
    const now = performance.now();
    if (!conn.accepted) {
      // The WebSocket's handshake and the CONNACK together, within the deadline.
      if (now - conn.lastHeard > HalmaMqtt.CONNECT_TIMEOUT_MS)
        this.finish(conn, 'the room server at ' + conn.url + ' did not answer', false);
      return;
    }
    if (now - conn.lastHeard > conn.keepalive * 1500) {
      this.finish(conn, 'the room server stopped answering', false);
      return;
    }
    if (now - conn.lastSent > conn.keepalive * 500) this.send(conn, new Uint8Array([0xC0, 0x00]));
    this.report.tick(conn.attempt);
  }

  packetId(conn) {
    const id = conn.nextId;
    conn.nextId = conn.nextId >= 0xFFFF ? 1 : conn.nextId + 1;
    return id;
  }

  send(conn, bytes) {
    conn.socket.send(bytes);
    conn.lastSent = performance.now();
  }

  text(string) {
    const bytes = new TextEncoder().encode(string);
    const out = new Uint8Array(2 + bytes.length);
    out[0] = bytes.length >> 8;
    out[1] = bytes.length & 255;
    out.set(bytes, 2);
    return out;
  }

  u16(value) {
    return new Uint8Array([value >> 8, value & 255]);
  }

  packet(head, parts) {
    const length = parts.reduce((sum, part) => sum + part.length, 0);
    const size = [];
    let rest = length;
    do {
      let digit = rest % 128;
      rest = Math.floor(rest / 128);
      if (rest > 0) digit |= 128;
      size.push(digit);
    } while (rest > 0);
    const out = new Uint8Array(1 + size.length + length);
    out[0] = head;
    out.set(size, 1);
    let at = 1 + size.length;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  connectPacket(clientId, user, password, willTopic, keepalive) {
    // No clean session; the will: QoS 1, retained, an empty message.
    let flags = 0x04 | (1 << 3) | 0x20;
    const parts = [new Uint8Array([0, 4, 0x4D, 0x51, 0x54, 0x54, 4]), null, this.u16(keepalive),
                   this.text(clientId), this.text(willTopic), this.u16(0)];
    if (user) {
      flags |= 0x80;
      parts.push(this.text(user));
      if (password) {
        flags |= 0x40;
        parts.push(this.text(password));
      }
    }
    parts[1] = new Uint8Array([flags]);
    return this.packet(0x10, parts);
  }

  received(conn, bytes) {
    if (conn.done) return;
    conn.lastHeard = performance.now();
    const joined = new Uint8Array(conn.buffer.length + bytes.length);
    joined.set(conn.buffer);
    joined.set(bytes, conn.buffer.length);
    let at = 0;
    while (!conn.done) {
      // The fixed header: the kind, then the remaining length in at most four bytes.
      if (joined.length - at < 2) break;
      let length = 0, multiplier = 1, i = at + 1, complete = false;
      for (; i < joined.length && i < at + 5; i++) {
        length += (joined[i] & 127) * multiplier;
        multiplier *= 128;
        if ((joined[i] & 128) === 0) { complete = true; i++; break; }
      }
      if (!complete) {
        if (i >= at + 5) { this.finish(conn, 'the room server sent a malformed packet', false); return; }
        break;
      }
      if (length > HalmaMqtt.MAX_PACKET) { this.finish(conn, 'the room server sent too large a packet', false); return; }
      if (joined.length - i < length) break;
      this.handle(conn, joined[at], joined.subarray(i, i + length));
      at = i + length;
    }
    conn.buffer = joined.slice(at);
  }

  handle(conn, head, body) {
    const kind = head >> 4;
    switch (kind) {
      case 2: { // CONNACK
        const code = body.length >= 2 ? body[1] : 255;
        if (code === 0) {
          conn.accepted = true;
          this.report.opened(conn.attempt);
          return;
        }
        const reasons = {1: 'it takes no MQTT 3.1.1', 2: 'it refused the client id',
                         3: 'the server is unavailable', 4: 'bad user name or password',
                         5: 'not authorised'};
        const refused = code === 1 || code === 2 || code === 4 || code === 5;
        this.finish(conn, 'the broker refused the connection: ' + (reasons[code] || 'code ' + code), refused);
        return;
      }
      case 3: { // PUBLISH
        const qos = (head >> 1) & 3;
        if (body.length < 2) return;
        const topicLength = (body[0] << 8) | body[1];
        let at = 2 + topicLength;
        if (at > body.length) return;
        const topic = new TextDecoder().decode(body.subarray(2, at));
        if (qos > 0) {
          if (at + 2 > body.length) return;
          const id = (body[at] << 8) | body[at + 1];
          at += 2;
          this.send(conn, new Uint8Array([0x40, 0x02, id >> 8, id & 255]));
        }
        this.report.message(conn.attempt, topic, body.subarray(at), (head & 1) === 1);
        return;
      }
      case 9: // SUBACK: a code of 0x80 is a refusal
        for (let i = 2; i < body.length; i++) {
          if (body[i] === 0x80) this.report.refused(conn.attempt, 'subscription refused: not authorised');
        }
        return;
      default: // PUBACK, UNSUBACK, PINGRESP: nothing to do
        return;
    }
  }
}
