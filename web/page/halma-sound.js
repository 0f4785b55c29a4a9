'use strict';
// The game's sound through Web Audio: the host table's music and effect calls, with the sounds
// read from the game's content in the module's file system (the game names them "sfx/touch.ogg")
// and decoded by the browser. Browsers let a page sound only after the person touched it: until
// unlock() (the page calls it on the first touch or key) music is remembered and starts then,
// and effects play nothing.
class HalmaSound {
  // readFile(name) answers the resource's bytes (a Uint8Array) or throws; log(line) reports.
  constructor(readFile, log) {
    this.readFile = readFile;
    this.log = log;
    this.context = null;
    this.decoded = new Map(); // name -> Promise of an AudioBuffer (null when it cannot be decoded)
    this.music = null; // {name, loop, paused, offset, startedAt, source}
    this.effects = new Map(); // id -> {name, loop, pitch, pan, gain, offset, startedAt, source}
    this.nextEffect = 1;
    this.effectsPaused = false;
    this.effectsStarted = 0;
  }

  // The first touch: the audio context is made (or resumed) and remembered music starts.
  unlock() {
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        this.log('page: this browser has no Web Audio; the game is silent');
        this.unlock = () => {};
        return;
      }
      this.context = new Context();
    }
    if (this.context.state === 'suspended') this.context.resume();
    if (this.music && !this.music.paused && !this.music.source) this.startMusic(this.music);
  }

  audible() {
    return this.context !== null && this.context.state !== 'closed';
  }

  buffer(name) {
    if (!this.decoded.has(name)) {
      let bytes;
      try {
        if (name.startsWith('/') || name.split('/').includes('..')) throw new Error('not a resource name');
        bytes = this.readFile(name);
      } catch (error) {
        this.log('page: no sound ' + name + ' (' + error.message + ')');
        this.decoded.set(name, Promise.resolve(null));
        return this.decoded.get(name);
      }
      // decodeAudioData takes the buffer over: it gets a copy of its own.
      const copy = bytes.slice().buffer;
      this.decoded.set(name, this.context.decodeAudioData(copy).catch((error) => {
        this.log('page: cannot decode ' + name + ' (' + error + ')');
        return null;
      }));
    }
    return this.decoded.get(name);
  }

  // ---- music: one piece at a time ----
  playMusic(name, loop) {
    this.stopMusic();
    this.music = {name, loop, paused: false, offset: 0, startedAt: 0, source: null};
    if (this.audible()) this.startMusic(this.music);
  }

  startMusic(music) {
    this.buffer(music.name).then((buffer) => {
      if (!buffer || this.music !== music || music.paused || music.source) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = music.loop;
      source.connect(this.context.destination);
      const offset = music.offset % buffer.duration;
      source.start(0, offset);
      music.source = source;
      music.startedAt = this.context.currentTime - offset;
      source.onended = () => {
        if (music.source === source && !music.loop) music.source = null;
      };
    });
  }

  stopMusic() {
    if (this.music && this.music.source) this.music.source.stop();
    this.music = null;
  }

  pauseMusic() {
    const music = this.music;
    if (!music || music.paused) return;
    music.paused = true;
    if (music.source) {
      music.offset = this.context.currentTime - music.startedAt;
      const source = music.source;
      music.source = null;
      source.stop();
    }
  }

  resumeMusic() {
    const music = this.music;
    if (!music || !music.paused) return;
    music.paused = false;
    if (this.audible()) this.startMusic(music);
  }

  // ---- effects ----
  playEffect(name, loop, pitch, pan, gain) {
    if (!this.audible() || this.context.state !== 'running') return -1;
    const id = this.nextEffect++;
    const effect = {name, loop, pitch: pitch > 0 ? pitch : 1, pan, gain, offset: 0, startedAt: 0, source: null};
    this.effects.set(id, effect);
    this.effectsStarted++;
    if (!this.effectsPaused) this.startEffect(id, effect);
    return id;
  }

  startEffect(id, effect) {
    this.buffer(effect.name).then((buffer) => {
      if (!buffer || this.effects.get(id) !== effect || this.effectsPaused || effect.source) {
        if (!buffer) this.effects.delete(id);
        return;
      }
      const context = this.context;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = effect.loop;
      source.playbackRate.value = effect.pitch;
      const volume = context.createGain();
      volume.gain.value = Math.max(0, Math.min(1, effect.gain));
      let last = volume;
      if (context.createStereoPanner) {
        const panner = context.createStereoPanner();
        panner.pan.value = Math.max(-1, Math.min(1, effect.pan));
        volume.connect(panner);
        last = panner;
      }
      source.connect(volume);
      last.connect(context.destination);
      const offset = effect.offset % buffer.duration;
      source.start(0, offset);
      effect.source = source;
      effect.startedAt = context.currentTime - offset / effect.pitch;
      source.onended = () => {
        if (effect.source === source) this.effects.delete(id);
      };
    });
  }

  pauseAllEffects() {
    this.effectsPaused = true;
    for (const effect of this.effects.values()) {
      if (!effect.source) continue;
      effect.offset = (this.context.currentTime - effect.startedAt) * effect.pitch;
      const source = effect.source;
      effect.source = null;
      source.stop();
    }
  }

  resumeAllEffects() {
    if (!this.effectsPaused) return;
    this.effectsPaused = false;
    for (const [id, effect] of this.effects) this.startEffect(id, effect);
  }

  stopAllEffects() {
    const playing = [...this.effects.values()];
    this.effects.clear();
    for (const effect of playing) if (effect.source) effect.source.stop();
  }

  // What plays, for tests.
  state() {
    return {
      context: this.context ? this.context.state : 'none',
      music: this.music ? this.music.name : '',
      musicSounds: !!(this.music && this.music.source),
      effectsStarted: this.effectsStarted,
    };
  }
}
