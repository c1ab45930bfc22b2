// Listening by ear in the page. The microphone is asked for (getUserMedia,
// with the browser's own prompt) only when listening is turned on; a plain
// script AudioWorklet, whose code is this page's own (a Blob URL, so the
// single file works from file:// too), hands its samples on in blocks to
// the listener in the game's code (Bridge.microphoneBlock), which hears
// them on the page's thread as they arrive; a note it decides goes to the
// window as a click does (Bridge.heard), the level to the meter a few times
// a second. Turned off, the capture ends and every track is stopped. A
// microphone that cannot be had, or that stops, is told once, in Italian
// (Bridge.microphoneFailed). The choice is kept in the browser's local
// storage, when the browser lets the page keep it.
const Microphone = (() => {
  const Processor = 'quintavo-microphone';  // as the code below registers it
  // Runs on the browser's audio thread: gathers the samples, mixed to one
  // channel by the node, into blocks, each sent with the time of its last.
  const ProcessorCode = `
    class Gatherer extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.frames = options.processorOptions.frames;
        this.block = new Float32Array(this.frames);
        this.filled = 0;
        this.stopped = false;
        this.port.onmessage = () => { this.stopped = true; };
      }
      process(inputs) {
        if (this.stopped) return false;
        const channel = inputs[0] && inputs[0][0];
        if (!channel) return true;
        for (let i = 0; i < channel.length;) {
          const n = Math.min(channel.length - i, this.block.length - this.filled);
          this.block.set(channel.subarray(i, i + n), this.filled);
          this.filled += n;
          i += n;
          if (this.filled === this.block.length) {
            this.port.postMessage({ samples: this.block, at: currentTime + (i - 1) / sampleRate }, [this.block.buffer]);
            this.block = new Float32Array(this.frames);  // the one sent is the page's now
            this.filled = 0;
          }
        }
        return true;
      }
    }
    registerProcessor('quintavo-microphone', Gatherer);
  `;
  // 23 ms at 44.1 kHz: the page's thread wakes 43 times a second, and a
  // note is decided 12 ms later on average than by blocks of 512, which
  // cost the browser half as much again (bench/listen-figures.sh).
  const BlockFrames = 1024;
  const LevelEvery = 100;  // ms: the meter moves as the eye follows
  const LevelStep = 0.03;  // of the meter's height
  const ChoiceKey = 'quintavo.ascolta';
  const Reasons = {
    refused: 'il permesso di usarlo è stato negato (si può dare nelle impostazioni del browser per questa pagina)',
    none: 'nessun microfono collegato',
    busy: 'il microfono non risponde, o lo sta usando un altro programma',
    insecure: 'il browser lo dà solo alle pagine aperte in modo sicuro (https://)',
    unable: 'questo browser non sa ascoltare un microfono',
    rate: 'il microfono dà un suono che il gioco non sa ascoltare',
    ended: 'il microfono si è fermato o è stato scollegato',
  };

  let capture = null;  // the capture under way: { stream, source, node }
  let generation = 0;  // counts the opens and closes: what comes of an older one is let go
  let loaded = null;   // the processor's code added to the context, a promise

  function reason(error) {
    switch (error && error.name) {
      case 'NotAllowedError':
      case 'SecurityError': return Reasons.refused;
      case 'NotFoundError':
      case 'OverconstrainedError': return Reasons.none;
      case 'NotReadableError':
      case 'AbortError': return Reasons.busy;
    }
    return 'il browser non è riuscito ad aprirlo' + (error && error.name ? ' (' + error.name + ')' : '');
  }

  function processor(context) {
    if (!loaded) {
      const url = URL.createObjectURL(new Blob([ProcessorCode], { type: 'text/javascript' }));
      loaded = context.audioWorklet.addModule(url);
      loaded.then(() => URL.revokeObjectURL(url), () => {
        URL.revokeObjectURL(url);
        loaded = null;  // tried again next time
      });
    }
    return loaded;
  }

  function release(taken) {
    if (!taken) return;
    if (taken.node) {
      taken.node.port.onmessage = null;
      taken.node.port.postMessage('stop');
      taken.source.disconnect();
    }
    for (const track of taken.stream.getTracks()) track.stop();
  }

  // Listening stops for this reason, once, if it is still the one under way.
  function fail(mine, why) {
    if (mine !== generation) return;
    ++generation;
    release(capture);
    capture = null;
    Bridge.microphoneFailed(why);
  }

  function open() {
    const mine = ++generation;
    release(capture);
    capture = null;
    const context = Sounds.audio();
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) return fail(mine, Reasons.insecure);
    if (!context || !context.audioWorklet || typeof AudioWorkletNode === 'undefined') return fail(mine, Reasons.unable);
    // The room as it is: no processing for calls, which would take a held note for noise.
    const asked = navigator.mediaDevices.getUserMedia({
      audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false },
    });
    // The context runs from now: a browser may keep it still until a sound plays.
    if (context.state !== 'running') context.resume().catch(() => {});
    const ready = processor(context).then(() => true, () => false);
    asked.then((stream) => ready.then((worklet) => {
      if (mine !== generation) return release({ stream });
      capture = { stream };
      if (!worklet) return fail(mine, Reasons.unable);
      try {
        start(mine, context, stream);
      } catch (error) {
        fail(mine, Reasons.unable);
      }
    }), (error) => fail(mine, reason(error)));
  }

  function start(mine, context, stream) {
    const track = stream.getAudioTracks()[0];
    if (!track || track.readyState === 'ended') return fail(mine, Reasons.none);
    if (!Bridge.microphoneStarted(context.sampleRate)) return fail(mine, Reasons.rate);
    track.addEventListener('ended', () => fail(mine, Reasons.ended));
    const source = context.createMediaStreamSource(stream);
    const node = new AudioWorkletNode(context, Processor, {
      numberOfInputs: 1, numberOfOutputs: 0, channelCount: 1, channelCountMode: 'explicit',
      processorOptions: { frames: BlockFrames },
    });
    let levelDue = 0, shown = -1;
    node.port.onmessage = (event) => {
      if (mine !== generation) return;
      const pitchClass = Bridge.microphoneBlock(event.data.samples, event.data.at);
      if (pitchClass >= 0) Bridge.heard(pitchClass);
      const now = performance.now();
      if (now < levelDue) return;
      levelDue = now + LevelEvery;
      // Each change redraws the window: a level that hardly moved is left as it is.
      const level = Bridge.microphoneLevel();
      if (Math.abs(level - shown) < LevelStep && level !== 0) return;
      shown = level;
      Bridge.level(level);
    };
    source.connect(node);
    capture = { stream, source, node };
  }

  function close() {
    ++generation;
    release(capture);
    capture = null;
  }

  function wasOn() {
    try {
      return localStorage.getItem(ChoiceKey) === 'on';
    } catch (error) {
      return false;  // storage blocked: never kept, so never on
    }
  }

  function remember(on) {
    try {
      localStorage.setItem(ChoiceKey, on ? 'on' : 'off');
    } catch (error) {
      // Not kept: the next run starts with listening off.
    }
  }

  return { open, close, wasOn, remember };
})();
