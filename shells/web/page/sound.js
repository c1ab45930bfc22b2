// The game's sounds (SoundNames, which the build writes from their list,
// suoni/SoundNames.txt) through Web Audio: fetched and decoded once at load;
// each play a new buffer source that cuts off the one before, as on the
// desktop. The browser keeps the context suspended until the player's first
// gesture (the name prompt's OK is one), which resumes it. Its clock is the
// microphone's too (microphone.js): each sound is told to the listener as
// it starts, so that the game's own note is never taken for an answer.
const Sounds = (() => {
  const buffers = new Map();
  let context = null;
  let playing = null;

  function bytes(name) {
    const inlined = globalThis.QUINTAVO_SOUNDS;
    if (inlined) return Promise.resolve(Uint8Array.from(atob(inlined[name]), (c) => c.charCodeAt(0)).buffer);
    return fetch('suoni/' + encodeURIComponent(name)).then((r) => {
      if (!r.ok) throw new Error(r.statusText);
      return r.arrayBuffer();
    });
  }

  function load() {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return Promise.resolve();  // no sound at all: play goes on in silence
    context = new Context({ latencyHint: 'interactive' });
    const resume = () => { if (context.state !== 'running') context.resume(); };
    for (const type of ['pointerdown', 'keydown', 'touchend'])
      document.addEventListener(type, resume, { capture: true });
    // A sound that cannot be had is silence, as a missing file is.
    return Promise.all(SoundNames.map((name) => bytes(name)
        .then((data) => context.decodeAudioData(data))
        .then((buffer) => buffers.set(name, buffer), () => {})));
  }

  function play(name) {
    if (playing) {
      playing.stop();
      playing = null;
    }
    const buffer = buffers.get(name);
    if (!buffer) return;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = () => {
      source.disconnect();
      if (playing === source) playing = null;
    };
    source.start();
    playing = source;
    // On its way to the speakers after the context's own delays, which a browser may not tell.
    Bridge.soundStarted(context.currentTime, buffer.duration + (context.baseLatency || 0) + (context.outputLatency || 0));
  }

  // The page's one AudioContext, if the browser has Web Audio.
  function audio() { return context; }

  return { load, play, audio };
})();
