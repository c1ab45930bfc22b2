// What the page does as it loads: the sounds start loading at once, the
// game starts once its code is ready, and a site opened over http(s)
// keeps itself for playing offline.
var Module = {
  preInit: () => Sounds.load(),  // as soon as the code is read, while the wasm compiles
  onRuntimeInitialized: () => Bridge.start(),
};
if ('serviceWorker' in navigator && location.protocol !== 'file:' && !globalThis.QUINTAVO_SOUNDS)
  navigator.serviceWorker.register('sw.js').catch(() => {});
