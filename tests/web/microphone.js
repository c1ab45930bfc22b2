// A microphone for the page's tests: a private PulseAudio server laid out
// as tests/e2e/microphone.sh lays out the desktop's (speakers, a null sink;
// the microphone "mic", a remap of a second null sink's monitor, so that
// what is played to that sink is what a browser hears), and the
// recorder's notes of the listener's corpus as WAV files.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, chmodSync, readFileSync, writeFileSync, mkdtempSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const Remap = 'module-remap-source source_name=mic master=micsink.monitor channels=1';

// Starts the server: with `microphone` false, it has speakers and no microphone.
export async function soundServer({ microphone = true } = {}) {
  const work = mkdtempSync(join(tmpdir(), 'quintavo-pulse-'));
  for (const dir of ['home', 'run']) mkdirSync(join(work, dir));
  chmodSync(join(work, 'run'), 0o700);
  const socket = join(work, 'native');
  const modules = ['module-null-sink sink_name=speakers rate=44100 channels=2',
    'module-null-sink sink_name=micsink rate=44100 channels=1', ...(microphone ? [Remap] : []),
    `module-native-protocol-unix socket=${socket} auth-anonymous=1`];
  const env = { ...process.env, HOME: join(work, 'home'), XDG_CONFIG_HOME: join(work, 'home'),
    XDG_RUNTIME_DIR: join(work, 'run') };
  const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--system=false', '--exit-idle-time=-1',
    '--use-pid-file=false', '--disallow-exit', '--log-target=stderr', '--log-level=error',
    ...modules.flatMap((m) => ['-L', m])], { env, stdio: 'ignore' });
  const address = 'unix:' + socket;
  const pactl = (...args) =>
    execFileSync('pactl', args, { env: { ...process.env, PULSE_SERVER: address, LC_ALL: 'C' }, stdio: 'pipe' }).toString();
  for (let i = 0; ; ++i) {
    try {
      pactl('info');
      break;
    } catch (error) {
      if (i > 100) throw new Error('the sound server did not start');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  pactl('set-default-sink', 'speakers');
  if (microphone) pactl('set-default-source', 'mic');
  // The name Firefox gives the microphone, for media.audio_loopback_dev: the
  // source's description, which the remap takes from its master's, in the
  // server's language.
  const described = pactl('list', 'sources').match(/\n\s*Name: mic\n(?:.*\n)*?\s*Description: (.*)\n/);
  const exited = new Promise((resolve) => server.once('exit', resolve));
  return {
    address,
    microphoneName: described ? described[1] : null,
    // The environment of a program that is to use this server.
    env: { ...process.env, PULSE_SERVER: address },
    // Plays a WAV file into the microphone; resolves once it has been heard.
    play(file) {
      return new Promise((resolve, reject) => {
        spawn('paplay', ['-d', 'micsink', file], { env: { ...process.env, PULSE_SERVER: address }, stdio: 'ignore' })
            .once('exit', (code) => (code === 0 ? resolve() : reject(new Error('paplay failed'))));
      });
    },
    // How many recording streams programs have open on the server now
    // (the remap's own, from its sink's monitor, has no client).
    captureStreams() {
      return pactl('list', 'short', 'source-outputs').split('\n').filter((l) => l && l.split('\t')[2] !== '-').length;
    },
    unplug() { pactl('unload-module', 'module-remap-source'); },
    // The server goes (again: nothing more).
    async stop() {
      if (server.exitCode === null && server.signalCode === null) server.kill('SIGTERM');
      await exited;
    },
  };
}

// The listener's corpus (build/tools/listen-corpus, which ./web.sh renders for the tests).
export const corpus = process.env.QUINTAVO_LISTEN_CORPUS ||
    fileURLToPath(new URL('../../build/tools/listen-corpus', import.meta.url));
const noteTool = fileURLToPath(new URL('../e2e/corpus_note.py', import.meta.url));

// The notes do to si as a soprano recorder sounds them, an octave above the
// keys, and the note nearest the black key between do and re.
export const Notes = { do: 72, re: 74, mi: 76, fa: 77, sol: 79, la: 81, si: 83, 'do diesis': 73 };

// The recorder's note as a WAV file of its own, from its key down to the next note's.
export function recorderNote(name, dir = mkdtempSync(join(tmpdir(), 'quintavo-notes-'))) {
  const file = join(dir, name.replace(' ', '-') + '.wav');
  if (!existsSync(file)) execFileSync('python3', [noteTool, corpus, 'recorder', String(Notes[name]), file]);
  return file;
}

// One WAV file of the notes one after the other, each `every` seconds
// after the one before, silence between: 16-bit mono, as the corpus is.
export function notesInTurn(names, every, dir = mkdtempSync(join(tmpdir(), 'quintavo-notes-'))) {
  let rate = 0;
  const pieces = names.map((name) => {
    const wav = readFileSync(recorderNote(name, dir));
    rate = wav.readUInt32LE(24);
    const data = wav.indexOf('data', 12);
    const samples = wav.subarray(data + 8, data + 8 + wav.readUInt32LE(data + 4));
    const slot = Buffer.alloc(Math.round(every * rate) * 2);
    samples.copy(slot, 0, 0, Math.min(samples.length, slot.length));
    return slot;
  });
  const data = Buffer.concat(pieces);
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVEfmt ', 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);  // PCM
  header.writeUInt16LE(1, 22);  // mono
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  const file = join(dir, 'notes.wav');
  writeFileSync(file, Buffer.concat([header, data]));
  return file;
}
